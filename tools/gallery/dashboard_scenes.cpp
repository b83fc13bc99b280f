/*
 * Shows the dashboard screen with summaries computed in memory rather than fetched. demoYear
 * builds a full Summary for a year, with fixed per-month amounts, category totals, accounts and
 * upcoming payments. Sources holds one clock and router, a query family answering each year with
 * demoYear, and two update queries, one with an update and one without. sources() creates these
 * once for the whole process, and dashboard() wires a fresh screen to them and picks the year to
 * show.
 */
#include "gallery.h"

#include "platform/clock.h"
#include "platform/router.h"
#include "ui/dashboard/dashboard_screen.h"

namespace mirvo::gallery {
namespace {

// Expenses are the sum of the four spending kinds, and the last field is income minus expenses.
// For month 1, 0 + 6850 + 129400 + 11998 = 148248 in expenses, and 165000 - 148248 = 16752.
MonthSummary month(int number, qint64 unplanned, qint64 oneOff, qint64 regular, qint64 subscription, qint64 income)
{
    const qint64 expenses = unplanned + oneOff + regular + subscription;
    return {number, unplanned, oneOff, regular, subscription, expenses, income, income - expenses};
}

CategorySummary category(const char *name, const char *kind, const char *icon, const char *color, qint64 year,
                         qint64 thisMonth, qint64 budget)
{
    return {QString::fromUtf8(name),
            QString::fromUtf8(kind),
            QString::fromUtf8(icon),
            QString::fromUtf8(color),
            year,
            thisMonth,
            budget};
}

// The demo user's year, as the reference server's demo book adds it up, seen in December.
Summary demoYear(int year, bool current)
{
    Summary s;
    s.year = year;
    const QString y = QString::number(year);
    // Today is always the 15th of December of the requested year, whether or not it is the current
    // year.
    s.today = y + QStringLiteral("-12-15");
    // Eleven months are the same for every year. Only December depends on current: a partial month
    // for the current year, and a full one with 330000 income for past years.
    s.months = {
        month(1, 0, 6850, 129400, 11998, 165000),
        month(2, 8420, 9210, 141650, 11998, 165000),
        month(3, 0, 7400, 118900, 11998, 165000),
        month(4, 21400, 11230, 137300, 11998, 205000),
        month(5, 4390, 8120, 126750, 11998, 165000),
        month(6, 0, 12980, 139880, 29998, 165000),
        month(7, 6120, 7040, 131200, 11998, 165000),
        month(8, 0, 61450, 142340, 11998, 165000),
        month(9, 29800, 9870, 124600, 11998, 165000),
        month(10, 0, 8890, 139200, 11998, 165000),
        month(11, 5260, 10340, 121580, 11998, 165000),
        current ? month(12, 0, 6420, 88900, 11998, 165000) : month(12, 0, 24900, 133400, 29998, 330000),
    };
    // The balance and the subscription and upcoming figures are fixed values, not derived from the
    // months or accounts below.
    s.kpis.totalBalanceCents = 412360;
    // Year expenses are summed from the twelve month entries, so they follow the current/past
    // choice for December.
    for (const MonthSummary &m : s.months)
        s.kpis.yearExpensesCents += m.expenses;
    // Integer division by 12 truncates any remainder of cents.
    s.kpis.avgMonthlyExpensesCents = s.kpis.yearExpensesCents / 12;
    // The last month is December, so this month's figures are December's.
    s.kpis.thisMonthExpensesCents = s.months.last().expenses;
    s.kpis.thisMonthIncomeCents = s.months.last().income;
    s.kpis.subscriptionsMonthlyCents = 10998;
    s.kpis.subscriptionsYearlyCents = 131976;
    s.kpis.upcoming30Cents = 7998;
    s.kpis.upcoming30Count = 4;
    s.categories = {
        category("Σπίτι & ενοίκιο", "expense", "home", "#2b6cb0", 540000, 45000, 0),
        category("Σούπερ μάρκετ", "expense", "cart", "#2f855a", 487230, 41210, 45000),
        category("Καύσιμα", "expense", "fuel", "#d69e2e", 171440, 15320, 15000),
        category("Καφές & φαγητό έξω", "expense", "coffee", "#c05621", 119870, 9480, 12000),
        category("Λογαριασμοί ρεύματος, νερού, τηλεφώνου", "expense", "bolt", "#805ad5", 98120, 2000, 0),
        category("Ταξίδια", "expense", "plane", "#319795", 52000, 0, 0),
        category("Γυμναστική", "expense", "dumbbell", "#e53e3e", 42000, 3500, 0),
        category("Ψυχαγωγία", "expense", "film", "#d53f8c", 36400, 4200, 6000),
        category("Μισθός", "income", "wallet", "#38a169", 2185000, 165000, 0),
    };
    s.accounts = {
        {QStringLiteral("Κύριος λογαριασμός"), QStringLiteral("bank"), 398450},
        {QStringLiteral("Πορτοφόλι"), QStringLiteral("cash"), 6120},
        {QStringLiteral("Πιστωτική κάρτα"), QStringLiteral("card"), -38210},
    };
    // Only the current year lists upcoming payments; for a past year the list stays at its
    // default.
    if (current) {
        s.upcoming = {
            {QStringLiteral("Μουσική"), 1099, y + QStringLiteral("-12-18")},
            {QStringLiteral("Κινητό τηλέφωνο"), 2000, y + QStringLiteral("-12-28")},
            {QStringLiteral("Ασφάλεια αυτοκινήτου"), 18000, y + QStringLiteral("-12-31")},
            {QStringLiteral("Γυμναστήριο"), 3500, QString::number(year + 1) + QStringLiteral("-01-01")},
            {QStringLiteral("Streaming ταινιών"), 1399, QString::number(year + 1) + QStringLiteral("-01-05")},
        };
    }
    return s;
}

// The queries the screen watches, answered from memory at once.
struct Sources {
    // The clock's year decides which year counts as current, both here and in dashboard().
    SystemClock clock;
    Router router;
    // A year gets the partial December and the upcoming list only when it equals the clock's
    // current year.
    QueryFamily<int, Summary> summaries{
        clock, [this](int year) -> QCoro::Task<Summary> { co_return demoYear(year, year == clock.today().year()); }};
    // Resolves at once with an UpdateInfo naming a newer version, so the screen has an update to
    // show.
    Query<std::optional<UpdateInfo>> update{
        clock, []() -> QCoro::Task<std::optional<UpdateInfo>> {
            UpdateInfo info;
            info.latest.version = QStringLiteral("1.4.0");
            info.latest.notes = QStringLiteral("Γρηγορότερη σύνοψη και διορθώσεις στις συνδρομές.");
            info.latest.windows = QStringLiteral("https://mirvo.example/1.4.0.msi");
            info.latest.linuxUrl = QStringLiteral("https://mirvo.example/1.4.0.AppImage");
            info.latest.macosUrl = QStringLiteral("https://mirvo.example/1.4.0.dmg");
            co_return info;
        }};
    // Resolves at once with no update.
    Query<std::optional<UpdateInfo>> noUpdate{
        clock, []() -> QCoro::Task<std::optional<UpdateInfo>> { co_return std::nullopt; }};
};

// Created on first use and never deleted, since nothing else can reach the pointer, so the queries
// outlive every screen built from them.
Sources &sources()
{
    static Sources *made = new Sources;
    return *made;
}

QWidget *dashboard(bool withUpdate, int yearsBack)
{
    Sources &s = sources();
    // withUpdate selects which of the two update queries the screen watches.
    auto *screen
        = new DashboardScreen(s.summaries, withUpdate ? s.update : s.noUpdate, s.router, s.clock, [](QWidget *) {});
    // yearsBack 0 shows the current year, and 1 shows the previous year, which summaries answers
    // with current set to false.
    screen->setYear(s.clock.today().year() - yearsBack);
    return screen;
}

} // namespace

std::vector<Scene> dashboardScenes()
{
    return {
        {QStringLiteral("dashboard"), [] { return dashboard(true, 0); }, 2000},
        {QStringLiteral("dashboard-last-year"), [] { return dashboard(false, 1); }, 1700},
    };
}

} // namespace mirvo::gallery
