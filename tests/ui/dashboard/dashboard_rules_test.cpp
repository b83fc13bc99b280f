/*
 * Unit tests for the pure dashboard rules: budget use and rounded percent, the budget line, day
 * counts against a server-supplied today, which months the table lists, which categories are
 * listed and in what order, and the key figures' labels, sub-lines and tones. The helpers build
 * MonthSummary and CategorySummary values with only the fields these rules read. Each data-driven
 * slot pairs a _data table with a test that fetches its columns by name, and QTEST compares a
 * value with the named column of the current row. main sets the time zone before the application
 * exists, so that date arithmetic runs across summer-time changes.
 */
#include "core/format.h"
#include "ui/dashboard/dashboard_rules.h"

#include <QTest>

using namespace mirvo;

namespace {

// Derives net as income minus expenses so each month is consistent; monthOf(6, 5, 5) has net 0.
MonthSummary monthOf(int month, qint64 expenses, qint64 income)
{
    MonthSummary summary;
    summary.month = month;
    summary.expenses = expenses;
    summary.income = income;
    summary.net = income - expenses;
    return summary;
}

// budgetCents defaults to 0. The listing test relies on an expense category with zero year
// spending and zero budget being left out.
CategorySummary categoryOf(const QString &name, const QString &kind, qint64 yearCents, qint64 budgetCents = 0)
{
    CategorySummary category;
    category.name = name;
    category.kind = kind;
    category.yearCents = yearCents;
    category.budgetCents = budgetCents;
    return category;
}

// Keeps the order tableMonths returns, so the comparison also checks that the latest month comes
// first.
QList<int> monthNumbers(const QList<MonthSummary> &months)
{
    QList<int> numbers;
    for (const MonthSummary &month : months)
        numbers.append(int(month.month));
    return numbers;
}

} // namespace

class DashboardRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The use is judged on the exact cents, not on the rounded percent. 7999 of 10000 is 79.99%,
    // shown as 80 yet within. 10001 is 100.01%, shown as 100 yet over. Near begins at exactly 80%
    // and still includes exactly 100%.
    void budgetColourFollowsTheExactRatio_data()
    {
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("use");
        QTest::addColumn<qint64>("percent");
        QTest::addRow("79,99 of 100 reads 80 but stays within")
            << qint64(7999) << qint64(10000) << int(BudgetUse::within) << qint64(80);
        QTest::addRow("80 of 100 is near") << qint64(8000) << qint64(10000) << int(BudgetUse::near) << qint64(80);
        QTest::addRow("exactly the budget is near")
            << qint64(10000) << qint64(10000) << int(BudgetUse::near) << qint64(100);
        QTest::addRow("100,01 of 100 reads 100 but is over")
            << qint64(10001) << qint64(10000) << int(BudgetUse::over) << qint64(100);
        QTest::addRow("nothing spent") << qint64(0) << qint64(5000) << int(BudgetUse::within) << qint64(0);
        // 1 of 200 is 0.5%, which rounds to 1. 4999 of 1000000 is 0.4999%, which rounds to 0. -1
        // of 200 is -0.5%, which rounds to -1 and still counts as within.
        QTest::addRow("a half rounds away from zero")
            << qint64(1) << qint64(200) << int(BudgetUse::within) << qint64(1);
        QTest::addRow("just under a half rounds down")
            << qint64(4999) << qint64(1000000) << int(BudgetUse::within) << qint64(0);
        QTest::addRow("a refund month rounds away from zero")
            << qint64(-1) << qint64(200) << int(BudgetUse::within) << qint64(-1);
    }
    void budgetColourFollowsTheExactRatio()
    {
        QFETCH(qint64, month);
        QFETCH(qint64, budget);
        // The enum is cast to int because the column is declared as int.
        QTEST(int(dashboard::budgetUse(month, budget)), "use");
        QTEST(dashboard::budgetPercent(month, budget), "percent");
    }

    // yearCents is 1, so the line must come from monthCents. The spent amount uses the full money
    // format and the budget uses the whole-units format.
    void budgetLineReadsSpentOfBudget()
    {
        CategorySummary category = categoryOf(QStringLiteral("Σούπερ μάρκετ"), QStringLiteral("expense"), 1, 10000);
        category.monthCents = 8000;
        QCOMPARE(dashboard::budgetLine(category),
                 QStringLiteral("Αυτόν τον μήνα %1 από %2 (80%)").arg(money(8000), money(10000, {.whole = true})));
    }

    // Counts are calendar days between two date strings. Across a clock change a day lasts 23 or
    // 25 hours, and two days must still read as 2.
    void dayCountsComeFromTheServersToday_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("words");
        QTest::addRow("same day") << QStringLiteral("2026-06-15") << QStringLiteral("2026-06-15")
                                  << QStringLiteral("σήμερα");
        QTest::addRow("the day before") << QStringLiteral("2026-06-14") << QStringLiteral("2026-06-15")
                                        << QStringLiteral("πριν 1 ημ.");
        // One day ahead gets a word of its own, while one day behind uses the counted form.
        QTest::addRow("next day") << QStringLiteral("2026-06-16") << QStringLiteral("2026-06-15")
                                  << QStringLiteral("αύριο");
        QTest::addRow("over a month end")
            << QStringLiteral("2026-07-02") << QStringLiteral("2026-06-29") << QStringLiteral("σε 3 ημ.");
        QTest::addRow("over the spring clock change")
            << QStringLiteral("2026-03-30") << QStringLiteral("2026-03-28") << QStringLiteral("σε 2 ημ.");
        QTest::addRow("over the autumn clock change")
            << QStringLiteral("2026-10-26") << QStringLiteral("2026-10-24") << QStringLiteral("σε 2 ημ.");
    }
    // After the first " · " separator, dueLine must give the same words as relativeDays, so the
    // two wordings stay in step. Only the charge's date is set.
    void dayCountsComeFromTheServersToday()
    {
        QFETCH(QString, date);
        QFETCH(QString, today);
        QTEST(relativeDays(dashboard::daysFromToday(date, today)), "words");
        UpcomingCharge charge;
        charge.date = date;
        QTEST(dashboard::dueLine(charge, today).section(QStringLiteral(" · "), 1), "words");
    }

    // A date not in year-month-day form can't be counted, so dueLine returns the text exactly as
    // sent, with no separator or day words.
    void aMalformedChargeDateShowsAsSent()
    {
        UpcomingCharge charge;
        charge.date = QStringLiteral("15/06/2026");
        QCOMPARE(dashboard::dueLine(charge, QStringLiteral("2026-06-15")), QStringLiteral("15/06/2026"));
    }

    // The now passed in is June 2026. For 2026, months after June are cut, including July's income
    // booked ahead. For 2025 every month with movement counts, so July is listed.
    void tableListsPastMonthsWithMovementLatestFirst_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QList<int>>("listed");
        // June 2026 is now; July has a salary booked ahead, August nothing, February nothing.
        QTest::addRow("current year stops at this month") << 2026 << QList<int>{6, 3, 1};
        QTest::addRow("an earlier year lists every month with movement") << 2025 << QList<int>{7, 6, 3, 1};
    }
    void tableListsPastMonthsWithMovementLatestFirst()
    {
        QFETCH(int, year);
        Summary summary;
        summary.year = year;
        // February and August have no expenses and no income and are never listed. March's single
        // cent of income is enough. June's net of 0 is still listed, so movement is judged on
        // expenses or income, not on net.
        summary.months = {monthOf(1, 100, 0), monthOf(2, 0, 0),      monthOf(3, 0, 1),
                          monthOf(6, 5, 5),   monthOf(7, 0, 250000), monthOf(8, 0, 0)};
        QTEST(monthNumbers(dashboard::tableMonths(summary, {2026, 6})), "listed");
    }

    // Income categories are dropped whatever their size. An expense category with zero spending is
    // kept only if it has a budget. Categories are ordered by yearCents, largest first, so the
    // budget-only one comes last.
    void onlyExpenseCategoriesWithSpendingOrBudgetAreListedLargestFirst()
    {
        Summary summary;
        summary.categories = {categoryOf(QStringLiteral("Μισθός"), QStringLiteral("income"), 900000),
                              categoryOf(QStringLiteral("Καφές"), QStringLiteral("expense"), 3000),
                              categoryOf(QStringLiteral("Αχρησιμοποίητη"), QStringLiteral("expense"), 0),
                              categoryOf(QStringLiteral("Γυμναστήριο"), QStringLiteral("expense"), 0, 3500),
                              categoryOf(QStringLiteral("Σούπερ μάρκετ"), QStringLiteral("expense"), 120000)};
        QStringList names;
        for (const CategorySummary &category : dashboard::listedCategories(summary))
            names.append(category.name);
        QCOMPARE(names, (QStringList{"Σούπερ μάρκετ", "Καφές", "Γυμναστήριο"}));
    }

    // The month tile appears only when the summary's year equals now's year, and it takes now's
    // month for its label.
    void keyFiguresOfTheCurrentYearIncludeTheMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("labels");
        QTest::addRow("this year") << 2026
                                   << QStringList{"Υπόλοιπο τώρα", "Έξοδα Ιούνιος", "Έξοδα 2026", "Συνδρομές / μήνα",
                                                  "Χρεώσεις επόμ. 30 ημ."};
        QTest::addRow("last year") << 2025
                                   << QStringList{"Υπόλοιπο τώρα", "Έξοδα 2025", "Συνδρομές / μήνα",
                                                  "Χρεώσεις επόμ. 30 ημ."};
    }
    // Only the year is set, so the labels can't depend on any amount.
    void keyFiguresOfTheCurrentYearIncludeTheMonth()
    {
        QFETCH(int, year);
        Summary summary;
        summary.year = year;
        QStringList labels;
        for (const KeyFigure &figure : dashboard::keyFigures(summary, {2026, 6}))
            labels.append(figure.label);
        QTEST(labels, "labels");
    }

    // A zero balance takes the positive tone and a negative one the negative tone. Nothing due is
    // plain, and a single cent due is accented.
    void keyFigureWordsAndTones_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("upcoming");
        QTest::addColumn<int>("balanceTone");
        QTest::addColumn<int>("upcomingTone");
        QTest::addRow("negative balance, nothing due")
            << qint64(-1) << qint64(0) << int(FigureTone::negative) << int(FigureTone::plain);
        QTest::addRow("zero balance, a cent due")
            << qint64(0) << qint64(1) << int(FigureTone::positive) << int(FigureTone::accent);
    }
    // The year matches now's year, so there are five figures: balance, month, year, subscriptions
    // and upcoming charges, at indexes 0 to 4.
    void keyFigureWordsAndTones()
    {
        Summary summary;
        summary.year = 2026;
        QFETCH(qint64, balance);
        QFETCH(qint64, upcoming);
        summary.kpis.totalBalanceCents = balance;
        summary.kpis.upcoming30Cents = upcoming;
        summary.kpis.upcoming30Count = 1;
        summary.kpis.avgMonthlyExpensesCents = 123450;
        summary.kpis.subscriptionsYearlyCents = 12050;
        // One default account, so the balance sub-line counts 1.
        summary.accounts = {AccountBalance{}};
        const QList<KeyFigure> figures = dashboard::keyFigures(summary, {2026, 6});
        QTEST(int(figures.at(0).tone), "balanceTone");
        QTEST(int(figures.at(4).tone), "upcomingTone");
        // The plural whatever the count.
        QCOMPARE(figures.at(0).subLine, QStringLiteral("1 λογαριασμοί"));
        QCOMPARE(figures.at(4).subLine, QStringLiteral("1 χρεώσεις"));
        // The year figure's sub-line carries the monthly average in whole units. The subscriptions
        // sub-line carries the yearly sum.
        QCOMPARE(figures.at(2).subLine, QStringLiteral("μ.ό. %1 / μήνα").arg(money(123450, {.whole = true})));
        QCOMPARE(figures.at(3).subLine, money(12050, {.whole = true}) + QStringLiteral(" / έτος"));
    }
};

// main replaces QTEST_MAIN so the environment can be set before the application object is created
// and before any date is computed.
int main(int argc, char *argv[])
{
    // A zone with summer time, so that the day counts are tried across its changes.
    qputenv("TZ", "Europe/Athens");
    QCoreApplication app(argc, argv);
    DashboardRulesTest test;
    // qExec runs each private slot in turn, filling each _data table before its test.
    return QTest::qExec(&test, argc, argv);
}
#include "dashboard_rules_test.moc"
