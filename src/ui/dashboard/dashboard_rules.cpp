/*
 * Turns a Summary into what the dashboard shows: the key-figure tiles, a charge's due line, the
 * months and categories to list, and a category's budget state and percentage. The functions are
 * free and keep no state; those that depend on the current year take the clock's month and compare
 * it through isCurrentYear. Budget judgements stay in integer arithmetic on cents, so that
 * rounding never moves a category from one state to another.
 */
#include "dashboard_rules.h"

#include "core/format.h"

#include <algorithm>

namespace mirvo::dashboard {

namespace {

// Formats an amount without its cents, for secondary lines such as averages and yearly totals.
QString whole(qint64 cents)
{
    return money(cents, {.whole = true});
}

} // namespace

bool isCurrentYear(const Summary &summary, CalendarMonth now)
{
    return summary.year == now.year;
}

QList<KeyFigure> keyFigures(const Summary &summary, CalendarMonth now)
{
    const Kpis &k = summary.kpis;
    QList<KeyFigure> figures;
    figures.append({QStringLiteral("Υπόλοιπο τώρα"), money(k.totalBalanceCents),
                    QStringLiteral("%1 λογαριασμοί").arg(summary.accounts.size()),
                    QStringLiteral("account_balance_wallet"),
                    k.totalBalanceCents < 0 ? FigureTone::negative : FigureTone::positive});
    // Only the clock's year gets the month tile, so other years show four tiles instead of five.
    if (isCurrentYear(summary, now)) {
        figures.append({QStringLiteral("Έξοδα ") + monthName(now.month), money(k.thisMonthExpensesCents),
                        QStringLiteral("έσοδα ") + whole(k.thisMonthIncomeCents), QStringLiteral("trending_down"),
                        FigureTone::plain});
    }
    figures.append({QStringLiteral("Έξοδα %1").arg(summary.year), money(k.yearExpensesCents),
                    QStringLiteral("μ.ό. %1 / μήνα").arg(whole(k.avgMonthlyExpensesCents)),
                    QStringLiteral("calendar_month"), FigureTone::plain});
    figures.append({QStringLiteral("Συνδρομές / μήνα"), money(k.subscriptionsMonthlyCents),
                    whole(k.subscriptionsYearlyCents) + QStringLiteral(" / έτος"), QStringLiteral("autorenew"),
                    FigureTone::plain});
    // Any upcoming total of at least one cent is accented; zero or a negative total stays plain.
    figures.append({QStringLiteral("Χρεώσεις επόμ. 30 ημ."), money(k.upcoming30Cents),
                    QStringLiteral("%1 χρεώσεις").arg(k.upcoming30Count), QStringLiteral("upcoming"),
                    k.upcoming30Cents >= 1 ? FigureTone::accent : FigureTone::plain});
    return figures;
}

qint64 daysFromToday(const QString &date, const QString &today)
{
    // Negative when the charge date lies before today; a malformed date is not caught here, and
    // dueLine catches the DateTimeFormatError that may come of it.
    return dateOf(today).date().daysTo(dateOf(date).date());
}

QString dueLine(const UpcomingCharge &charge, const QString &today)
{
    try {
        return shortDate(charge.date) + QStringLiteral(" · ") + relativeDays(daysFromToday(charge.date, today));
    } catch (const DateTimeFormatError &) {
        // A date the server wrote wrongly is shown as it came rather than losing the whole page.
        return charge.date;
    }
}

QList<MonthSummary> tableMonths(const Summary &summary, CalendarMonth now)
{
    const bool currentYear = isCurrentYear(summary, now);
    QList<MonthSummary> months;
    // Walks the months from last to first, so the result is latest first.
    for (auto month = summary.months.crbegin(); month != summary.months.crend(); ++month) {
        // For a past year every month counts as past; in the current year with now.month 3, months
        // 4 to 12 are skipped even if they hold bookings.
        const bool past = !currentYear || month->month <= now.month;
        // A month needs at least one cent of expenses or of income; a month of zeros or of
        // negative values only is left out.
        if (past && (month->expenses >= 1 || month->income >= 1))
            months.append(*month);
    }
    return months;
}

QList<CategorySummary> listedCategories(const Summary &summary)
{
    QList<CategorySummary> listed;
    for (const CategorySummary &category : summary.categories) {
        // Only categories of kind "expense" are listed, and a budget alone is enough to list one
        // that has no spending.
        if (category.kind == QLatin1String("expense") && (category.yearCents >= 1 || category.budgetCents >= 1))
            listed.append(category);
    }
    // stable_sort keeps the server's order among categories of equal spending.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const CategorySummary &a, const CategorySummary &b) { return a.yearCents > b.yearCents; });
    return listed;
}

BudgetUse budgetUse(qint64 monthCents, qint64 budgetCents)
{
    // month / budget > 1 and month / budget >= 0.8, in whole numbers (budgetCents > 0).
    if (monthCents > budgetCents)
        return BudgetUse::over;
    // Cross-multiplied so no division happens: 8000 of 10000 gives 40000 >= 40000, near; 7999 of
    // 10000 gives 39995 < 40000, within.
    if (5 * monthCents >= 4 * budgetCents)
        return BudgetUse::near;
    return BudgetUse::within;
}

qint64 budgetPercent(qint64 monthCents, qint64 budgetCents)
{
    // Rounded in whole numbers: 100 × month / budget, plus or minus a half, truncated.
    const qint64 twice = 200 * monthCents;
    // For 7999 of 10000 cents: twice is 1599800, adding 10000 gives 1609800, and dividing by 20000
    // truncates to 80; a negative month subtracts the half instead, so truncation toward zero
    // still rounds halves away from zero.
    const qint64 half = twice >= 0 ? budgetCents : -budgetCents;
    return (twice + half) / (2 * budgetCents);
}

QString budgetLine(const CategorySummary &category)
{
    // The two money strings fill %1 and %2 in one call; the percentage, a number, fills %3 in a
    // second call.
    return QStringLiteral("Αυτόν τον μήνα %1 από %2 (%3%)")
        .arg(money(category.monthCents), whole(category.budgetCents))
        .arg(budgetPercent(category.monthCents, category.budgetCents));
}

QString shortMonthName(int month)
{
    // Takes the first three characters of the full name, whatever they are.
    return monthName(month).left(3);
}

} // namespace mirvo::dashboard
