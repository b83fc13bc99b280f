/*
 * Builds the dashboard JSON for one user and one calendar year out of SQL sums over transactions,
 * categories, budgets, subscriptions and accounts. summaryRoute checks the year query parameter
 * and hands it to yearSummary. yearSummary gathers per-month totals, the totals for today's month,
 * subscription costs and upcoming charges, account balances and per-category sums, then puts them
 * together as kpis and lists. Every transaction sum leaves transfers out, and money stays in
 * integer cents. The caller's today text, not the requested year, sets the current month and the
 * 30-day horizon.
 */
#include "summary.h"

#include "balances.h"
#include "charges.h"
#include "database.h"
#include "dates.h"
#include "records.h"
#include "router.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <vector>

namespace mirvo::server {

namespace {

// Days after today within which subscription charges count as upcoming; the upcoming30 figures
// come from this window.
constexpr int kUpcomingDays = 30;

// One month's expense sum split by expense_kind, plus the month's total expenses and income.
struct MonthTotals {
    std::int64_t unplanned = 0;
    std::int64_t oneOff = 0;
    std::int64_t regular = 0;
    std::int64_t subscription = 0;
    std::int64_t expenses = 0;
    std::int64_t income = 0;
};

// Inclusive year bounds as date text; the queries compare the date column with them as text and
// read the month from characters 6 and 7.
std::string yearStart(int year)
{
    return formatDate({year, 1, 1});
}

std::string yearEnd(int year)
{
    return formatDate({year, 12, 31});
}

// SQL groups the year's non-transfer rows by month, type and kind, and each group is then folded
// into its month.
std::array<MonthTotals, 12> monthTotals(Database &db, std::int64_t userId, int year)
{
    std::array<MonthTotals, 12> months{};
    auto row = db.query("SELECT CAST(substr(date, 6, 2) AS INTEGER), type, expense_kind, SUM(amount_cents) "
                        "FROM transactions WHERE user_id = ? AND date >= ? AND date <= ? AND type <> 'transfer' "
                        "GROUP BY 1, 2, 3",
                        userId, yearStart(year), yearEnd(year));
    while (row.step()) {
        // Month 1 to 12 from the date text becomes index 0 to 11; for example, month text 03 lands
        // in months[2].
        MonthTotals &month = months[static_cast<size_t>(row.integer(0) - 1)];
        const std::int64_t sum = row.integer(3);
        // Income rows add only to income; every other non-transfer row counts as expense and is
        // also split by kind.
        if (row.text(1) == "income") {
            month.income = checkedSum(month.income, sum);
            continue;
        }
        month.expenses = checkedSum(month.expenses, sum);
        const std::string kind = row.text(2);
        // Any kind other than unplanned, regular and subscription lands in oneOff, one_off
        // included.
        if (kind == "unplanned")
            month.unplanned = checkedSum(month.unplanned, sum);
        else if (kind == "regular")
            month.regular = checkedSum(month.regular, sum);
        else if (kind == "subscription")
            month.subscription = checkedSum(month.subscription, sum);
        else
            month.oneOff = checkedSum(month.oneOff, sum);
    }
    return months;
}

struct PeriodTotals {
    std::int64_t expenses = 0;
    std::int64_t income = 0;
};

// Expense and income sums over an inclusive date range; each field stays 0 when the range has no
// rows of that type.
PeriodTotals periodTotals(Database &db, std::int64_t userId, const std::string &from, const std::string &to)
{
    PeriodTotals totals;
    auto row
        = db.query("SELECT type, SUM(amount_cents) FROM transactions WHERE user_id = ? AND date >= ? AND date <= ? "
                   "AND type <> 'transfer' GROUP BY type",
                   userId, from, to);
    // The income row goes to income and any other remaining type goes to expenses.
    while (row.step())
        (row.text(0) == "income" ? totals.income : totals.expenses) = row.integer(1);
    return totals;
}

// Per-category sums over an inclusive range; rows without a category are skipped, and a category
// with no rows is absent rather than 0.
std::map<std::int64_t, std::int64_t> categoryTotals(Database &db, std::int64_t userId, const std::string &from,
                                                    const std::string &to)
{
    std::map<std::int64_t, std::int64_t> totals;
    auto row = db.query("SELECT category_id, SUM(amount_cents) FROM transactions WHERE user_id = ? AND date >= ? "
                        "AND date <= ? AND type <> 'transfer' AND category_id IS NOT NULL GROUP BY category_id",
                        userId, from, to);
    while (row.step())
        totals[row.integer(0)] = row.integer(1);
    return totals;
}

// Lists the user's categories with the requested year's sum, the sum for today's calendar month
// and the monthly budget, largest yearly sum first.
Json categoriesOf(Database &db, std::int64_t userId, int year, const Date &today)
{
    const auto yearSums = categoryTotals(db, userId, yearStart(year), yearEnd(year));
    // The month figure follows today, not the requested year, so a past year still shows the
    // current month's spending.
    const auto monthSums = categoryTotals(db, userId, formatDate({today.year, today.month, 1}),
                                          formatDate({today.year, today.month, daysInMonth(today.year, today.month)}));
    std::map<std::int64_t, std::int64_t> budgets;
    auto budgetRow = db.query("SELECT category_id, monthly_cents FROM budgets WHERE user_id = ?", userId);
    while (budgetRow.step())
        budgets[budgetRow.integer(0)] = budgetRow.integer(1);
    // A missing id reads as 0, so a category with no spending or no budget still gets numbers.
    const auto lookup = [](const std::map<std::int64_t, std::int64_t> &sums, std::int64_t id) {
        const auto it = sums.find(id);
        return it == sums.end() ? std::int64_t{0} : it->second;
    };

    std::vector<Json> entries;
    auto row = db.query("SELECT id, name, kind, icon, color, archived_at IS NOT NULL FROM categories WHERE user_id = ? "
                        "ORDER BY sort, id",
                        userId);
    while (row.step()) {
        const std::int64_t id = row.integer(0);
        const std::int64_t yearCents = lookup(yearSums, id);
        const std::int64_t monthCents = lookup(monthSums, id);
        // Archived categories show only while they still carry money in the figures.
        if (row.integer(5) != 0 && yearCents == 0 && monthCents == 0)
            continue;
        entries.push_back(Json{{"id", idText(id)},
                               {"name", row.text(1)},
                               {"kind", row.text(2)},
                               {"icon", row.text(3)},
                               {"color", row.text(4)},
                               {"yearCents", yearCents},
                               {"monthCents", monthCents},
                               {"budgetCents", lookup(budgets, id)}});
    }
    // The sort is stable, so categories with equal yearly sums keep the query's sort, id order;
    // for example, every unused category stays in its configured order.
    std::stable_sort(entries.begin(), entries.end(), [](const Json &a, const Json &b) {
        return a["yearCents"].get<std::int64_t>() > b["yearCents"].get<std::int64_t>();
    });
    return Json(entries);
}

// Costs of active subscriptions plus the dated charges due in the upcoming window and their sum.
struct SubscriptionTotals {
    std::int64_t monthlyCents = 0;
    std::int64_t yearlyCents = 0;
    Json upcoming = Json::array();
    std::int64_t upcomingCents = 0;
};

// Adds up the monthly and yearly figures of subscriptions that figuresOf reports as active. It
// also lists each charge from the next charge date up to today plus kUpcomingDays.
SubscriptionTotals subscriptionTotals(Database &db, std::int64_t userId, const Date &today)
{
    SubscriptionTotals totals;
    const Date horizon = addDays(today, kUpcomingDays);
    struct Charge {
        Date date;
        std::string id;
        std::string name;
        std::int64_t amountCents;
    };
    std::vector<Charge> charges;
    auto row = db.query("SELECT id, name, amount_cents, interval_months, first_charge_date, cancelled_at "
                        "FROM subscriptions WHERE user_id = ? ORDER BY id",
                        userId);
    while (row.step()) {
        const SubscriptionTerms terms = termsFromRow(row, 2);
        const SubscriptionFigures figures = figuresOf(terms, today);
        // A subscription that is not active can still list charges below if figuresOf gives it a
        // next charge date.
        if (figures.active) {
            totals.monthlyCents = checkedSum(totals.monthlyCents, figures.monthlyCents);
            totals.yearlyCents = checkedSum(totals.yearlyCents, figures.yearlyCents);
        }
        if (!figures.nextChargeDate)
            continue;
        // Every charge from today to 30 days ahead, a monthly one possibly twice.
        for (Date date = *figures.nextChargeDate;
             date <= horizon && (!terms.cancelledAt || date <= *terms.cancelledAt);) {
            charges.push_back({date, idText(row.integer(0)), row.text(1), terms.amountCents});
            // Counts up from the first charge until a charge date passes the current one; for
            // example, if the current date is charge 4, n ends at 5 and the next date is charge 5.
            std::int64_t n = 0;
            while (chargeDate(terms.firstChargeDate, terms.intervalMonths, n) <= date)
                ++n;
            date = chargeDate(terms.firstChargeDate, terms.intervalMonths, n);
        }
    }
    // A stable sort, so charges on the same day keep the query's subscription id order.
    std::stable_sort(charges.begin(), charges.end(), [](const Charge &a, const Charge &b) { return a.date < b.date; });
    for (const Charge &charge : charges) {
        totals.upcoming.push_back(Json{{"id", charge.id},
                                       {"name", charge.name},
                                       {"amountCents", charge.amountCents},
                                       {"date", formatDate(charge.date)}});
        totals.upcomingCents = checkedSum(totals.upcomingCents, charge.amountCents);
    }
    return totals;
}

// Lists unarchived accounts with their balances as of today and writes their sum into total;
// archived accounts count in neither.
Json accountsOf(Database &db, std::int64_t userId, const std::string &today, std::int64_t &total)
{
    const auto balances = accountBalances(db, userId, today);
    Json list = Json::array();
    total = 0;
    auto row = db.query(
        "SELECT id, name, kind FROM accounts WHERE user_id = ? AND archived_at IS NULL ORDER BY sort, id", userId);
    while (row.step()) {
        const std::int64_t balance = balances.at(row.integer(0));
        total = checkedSum(total, balance);
        list.push_back(Json{
            {"id", idText(row.integer(0))}, {"name", row.text(1)}, {"kind", row.text(2)}, {"balanceCents", balance}});
    }
    return list;
}

// The year must be given; there is no default year.
Json summaryRoute(Call &call)
{
    const std::string text = call.query("year").value_or("");
    int year = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), year);
    // The whole text must be a number within kFirstYear..kLastYear; an empty value or one with a
    // trailing letter gives a validation error on year.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || year < kFirstYear
        || year > kLastYear)
        throw validationError("year");
    return yearSummary(call.db, call.userId, year, call.today);
}

} // namespace

Json yearSummary(Database &db, std::int64_t userId, int year, const std::string &todayText)
{
    // A today that does not parse becomes a default Date, and every today-based figure below is
    // computed from it.
    const Date today = parseDate(todayText).value_or(Date{});
    const auto months = monthTotals(db, userId, year);
    std::int64_t yearExpenses = 0;
    std::int64_t yearIncome = 0;
    Json monthList = Json::array();
    for (size_t i = 0; i < months.size(); ++i) {
        const MonthTotals &m = months[i];
        yearExpenses = checkedSum(yearExpenses, m.expenses);
        yearIncome = checkedSum(yearIncome, m.income);
        // net is income minus expenses, so a month with spending and no income shows a negative
        // net.
        monthList.push_back(Json{{"month", static_cast<int>(i) + 1},
                                 {"unplanned", m.unplanned},
                                 {"oneOff", m.oneOff},
                                 {"regular", m.regular},
                                 {"subscription", m.subscription},
                                 {"expenses", m.expenses},
                                 {"income", m.income},
                                 {"net", m.income - m.expenses}});
    }
    // The divisor for the average is the months so far when the requested year is today's year,
    // and 12 otherwise; for example, if today is in month 4 of that year, year expenses are
    // divided by 4.
    const int monthsElapsed = year == today.year ? today.month : 12;
    const PeriodTotals thisMonth
        = periodTotals(db, userId, formatDate({today.year, today.month, 1}),
                       formatDate({today.year, today.month, daysInMonth(today.year, today.month)}));
    const SubscriptionTotals subscriptions = subscriptionTotals(db, userId, today);
    std::int64_t totalBalance = 0;
    // The total balance comes out through the out-parameter alongside the account list.
    Json accounts = accountsOf(db, userId, todayText, totalBalance);

    Json kpis{{"totalBalanceCents", totalBalance},
              {"yearExpensesCents", yearExpenses},
              {"yearIncomeCents", yearIncome},
              {"avgMonthlyExpensesCents", divideRounded(yearExpenses, monthsElapsed)},
              {"thisMonthExpensesCents", thisMonth.expenses},
              {"thisMonthIncomeCents", thisMonth.income},
              {"subscriptionsMonthlyCents", subscriptions.monthlyCents},
              {"subscriptionsYearlyCents", subscriptions.yearlyCents},
              {"upcoming30Cents", subscriptions.upcomingCents},
              {"upcoming30Count", static_cast<std::int64_t>(subscriptions.upcoming.size())}};
    return Json{{"year", year},
                {"today", todayText},
                {"kpis", kpis},
                {"months", monthList},
                {"categories", categoriesOf(db, userId, year, today)},
                {"accounts", accounts},
                {"upcoming", subscriptions.upcoming}};
}

void registerSummaryRoutes(Router &router)
{
    // Only signed-in calls reach the summary; the year comes from the query string.
    router.signedIn(Method::Get, "/api/v1/summary", summaryRoute);
}

} // namespace mirvo::server
