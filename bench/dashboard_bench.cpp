// How long the dashboard takes from a full year's summary to its first frame: the screen
// built around a summary already fetched, laid out and painted offscreen at 1200 × 800.

#include "look/theme.h"
#include "platform/clock.h"
#include "platform/router.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/dashboard/key_figure_grid.h"
#include "ui/dashboard/month_section.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace mirvo;
using Json = nlohmann::ordered_json;

// These counts drive the loops in fullYear; kAccounts must not exceed the five entries of kKinds.
constexpr int kCategories = 20;
constexpr int kAccounts = 5;
constexpr int kUpcoming = 8;

// A busy year in the server's words: twelve months with every kind of spending, twenty
// categories (a few of them income, most with budgets), five accounts and eight charges due.
Summary fullYear(int year)
{
    const std::string y = std::to_string(year);
    Json months = Json::array();
    for (int month = 1; month <= 12; ++month) {
        // Unplanned spending cycles 3000, 6000, 9000, 0 over the months; months 4, 8 and 12 have
        // none.
        const qint64 unplanned = 3000 * (month % 4);
        const qint64 oneOff = 8000 + 700 * month;
        const qint64 regular = 120000 + 1500 * (month % 5);
        const qint64 subscription = 11998;
        const qint64 expenses = unplanned + oneOff + regular + subscription;
        // December's income is doubled.
        const qint64 income = month == 12 ? 330000 : 165000;
        // Month 1 traced: 3000 + 8700 + 121500 + 11998 = 145198 expenses, so net is 165000 −
        // 145198 = 19802.
        months.push_back({{"month", month},
                          {"unplanned", unplanned},
                          {"oneOff", oneOff},
                          {"regular", regular},
                          {"subscription", subscription},
                          {"expenses", expenses},
                          {"income", income},
                          {"net", income - expenses}});
    }
    // Fourteen icons for twenty categories; index % 14 wraps, so indices 14–19 reuse the first
    // six.
    static const char *const kIcons[] = {"cart",  "coffee", "fuel",   "car",  "home",  "bolt", "heart",
                                         "shirt", "film",   "device", "gift", "plane", "book", "sparkle"};
    Json categories = Json::array();
    for (int index = 0; index < kCategories; ++index) {
        // Of indices 0–19, only 6 and 13 are income categories.
        const bool income = index % 7 == 6;
        categories.push_back({{"id", "c" + std::to_string(index)},
                              {"name", "Κατηγορία εξόδων αριθμός " + std::to_string(index + 1)},
                              {"kind", income ? "income" : "expense"},
                              {"icon", kIcons[index % 14]},
                              {"color", "#2f855a"},
                              {"yearCents", 500000 - 21000 * index},
                              {"monthCents", 30000 - 1200 * index},
                              {"budgetCents", index % 3 == 0 ? 0 : 35000}});
    }
    static const char *const kKinds[] = {"bank", "cash", "card", "ewallet", "other"};
    Json accounts = Json::array();
    for (int index = 0; index < kAccounts; ++index) {
        accounts.push_back({{"id", "a" + std::to_string(index)},
                            {"name", "Λογαριασμός " + std::to_string(index + 1)},
                            {"kind", kKinds[index]},
                            {"balanceCents", 250000 - 90000 * index}});
    }
    Json upcoming = Json::array();
    for (int index = 0; index < kUpcoming; ++index) {
        upcoming.push_back({{"id", "s" + std::to_string(index)},
                            {"name", "Συνδρομή " + std::to_string(index + 1)},
                            {"amountCents", 999 + 500 * index},
                            {"date", y + "-12-" + std::to_string(15 + 2 * index)}});
    }
    // The key figures are fixed numbers, not derived from the months above.
    const Json summary{{"year", year},
                       {"today", y + "-12-15"},
                       {"kpis",
                        {{"totalBalanceCents", 412360},
                         {"yearExpensesCents", 1780000},
                         {"yearIncomeCents", 2145000},
                         {"avgMonthlyExpensesCents", 148333},
                         {"thisMonthExpensesCents", 152000},
                         {"thisMonthIncomeCents", 330000},
                         {"subscriptionsMonthlyCents", 10998},
                         {"subscriptionsYearlyCents", 131976},
                         {"upcoming30Cents", 7998},
                         {"upcoming30Count", 4}}},
                       {"months", months},
                       {"categories", categories},
                       {"accounts", accounts},
                       {"upcoming", upcoming}};
    return Summary::fromJson(summary);
}

// The screen's sources with the year's summary already fetched, as after the first visit.
struct Sources {
    SystemClock clock;
    Router router;
    // Members initialise in declaration order, so clock is ready before year reads it and before
    // summaries and update take it.
    int year = clock.today().year();
    // The fetcher builds the summary in memory, so fetching costs no network time.
    QueryFamily<int, Summary> summaries{clock, [](int y) -> QCoro::Task<Summary> { co_return fullYear(y); }};
    Query<std::optional<UpdateInfo>> update{clock,
                                            []() -> QCoro::Task<std::optional<UpdateInfo>> { co_return std::nullopt; }};
    QueryWatch keep;

    Sources()
    {
        // The watch is kept in a member for the life of Sources. The loop then runs the event loop
        // until the year's summary has data, so every benchmark starts with it already fetched; it
        // waits for as long as no data arrives.
        keep = QueryWatch(summaries(year), &router, [] {});
        while (!summaries(year).data())
            QCoreApplication::processEvents();
    }
};

void paintFirstFrame(QWidget &widget)
{
    // The widget is shown and laid out without being mapped on any screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(1200, 800);
    widget.show();
    QImage frame(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&frame);
    // Keeps the compiler from treating the rendered frame as unused.
    benchmark::DoNotOptimize(frame.constBits());
}

void dashboardToFirstFrame(benchmark::State &state)
{
    // Built outside the timed loop, so fetching is not measured; the timed work is the screen's
    // construction, first paint and destruction at the end of each iteration.
    Sources sources;
    for (auto _ : state) {
        DashboardScreen screen(sources.summaries, sources.update, sources.router, sources.clock, [](QWidget *) {});
        paintFirstFrame(screen);
    }
}
BENCHMARK(dashboardToFirstFrame)->Unit(benchmark::kMillisecond);

// The sections alone, for comparison: what a new summary of the same year costs.
void summaryBodyToFirstFrame(benchmark::State &state)
{
    Sources sources;
    // The dereference relies on the Sources constructor having waited for data.
    const Summary &summary = *sources.summaries(sources.year).data();
    for (auto _ : state) {
        DashboardBody body(summary, {sources.year, 12});
        paintFirstFrame(body);
    }
}
BENCHMARK(summaryBodyToFirstFrame)->Unit(benchmark::kMillisecond);

// Where the time goes: the key figures and the months section alone.
void keyFiguresToFirstFrame(benchmark::State &state)
{
    Sources sources;
    const Summary &summary = *sources.summaries(sources.year).data();
    for (auto _ : state) {
        KeyFigureGrid grid(dashboard::keyFigures(summary, {sources.year, 12}));
        paintFirstFrame(grid);
    }
}
BENCHMARK(keyFiguresToFirstFrame)->Unit(benchmark::kMillisecond);

void monthsToFirstFrame(benchmark::State &state)
{
    Sources sources;
    const Summary &summary = *sources.summaries(sources.year).data();
    for (auto _ : state) {
        MonthSection months(summary, {sources.year, 12});
        paintFirstFrame(months);
    }
}
BENCHMARK(monthsToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when the caller has chosen none, so the benchmarks
    // run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The theme is installed before any widget is built, so every frame is painted with it.
    Theme::install(app);
    // QApplication first removes the Qt options from argc/argv, then the benchmark library parses
    // what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
