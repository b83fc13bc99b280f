/*
 * Widget tests for the dashboard screen, run on a signed-in application fixture with a fake server
 * and a test clock. DashboardFixture sets the device clock and answers summary requests by year
 * from a map, falling back to an empty year. It also provides waits: open polls until the screen
 * and its body exist, and showsYear polls until the year label and the body's year tile agree.
 * Tests fill the map before open, then inspect the body's parts, drive mouse and keyboard, and
 * count recorded requests to show what was fetched once and then kept. Release checks for the
 * update banner are served from a second path, and opened URLs are caught by a handler object.
 */
#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "core/format.h"
#include "kit/button.h"
#include "kit/elided_label.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "kit/stacked_bar_chart.h"
#include "look/colors.h"
#include "look/theme.h"
#include "ui/dashboard/category_spending_row.h"
#include "ui/dashboard/dashboard_body.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/dashboard/key_figure_grid.h"
#include "ui/dashboard/link_row.h"
#include "ui/dashboard/month_section.h"
#include "ui/dashboard/update_banner.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/section_title.h"
#include "ui/elements/stat_tile.h"
#include "ui/route_names.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QLabel>
#include <QMap>
#include <QUrl>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Summary requests carry the year as a query value, which summaryRequests matches on.
const std::string kSummaryPath = "/api/v1/summary";
const std::string kReleasePath = "/downloads/latest.json";

// Splits expenses into four kinds: three equal quarters by integer division, with the remainder
// going to unplanned. For 10 cents each quarter is 2 and unplanned is 4, so the four still add up
// to 10.
Json monthJson(int month, qint64 expenses = 0, qint64 income = 0)
{
    // The kinds add up to the month's expenses, as the server's do.
    const qint64 quarter = expenses / 4;
    return Json{{"month", month},          {"unplanned", expenses - 3 * quarter},
                {"oneOff", quarter},       {"regular", quarter},
                {"subscription", quarter}, {"expenses", expenses},
                {"income", income},        {"net", income - expenses}};
}

// The id is the name with a prefix, and the icon and colour are fixed. Month spending and budget
// default to 0.
Json categoryJson(const std::string &name, const std::string &kind, qint64 yearCents, qint64 monthCents = 0,
                  qint64 budgetCents = 0)
{
    return Json{{"id", "c-" + name},
                {"name", name},
                {"kind", kind},
                {"icon", "cart"},
                {"color", "#2f855a"},
                {"yearCents", yearCents},
                {"monthCents", monthCents},
                {"budgetCents", budgetCents}};
}

// The default amount of 1299 is what the first upcoming row is checked against.
Json chargeJson(const std::string &name, const std::string &date, qint64 amountCents = 1299)
{
    return Json{{"id", "s-" + name}, {"name", name}, {"amountCents", amountCents}, {"date", date}};
}

// The release file, served as is (it has no envelope).
Reply releaseReply(Json release, int status = 200)
{
    // Status defaults to 200. The banner-absent test passes 404 with an empty object.
    Reply reply;
    reply.status = status;
    reply.body = std::move(release);
    return reply;
}

// A year with nothing in it, as the server describes one.
Json summaryJson(int year, const std::string &today = "2025-06-15")
{
    // Always twelve zero months in calendar order, so tests replace entries by zero-based index:
    // months[5] is June.
    Json months = Json::array();
    for (int month = 1; month <= 12; ++month)
        months.push_back(monthJson(month));
    // today is the server's day, used for the day counts and kept apart from the device clock. All
    // key figures are zero and all lists are empty.
    return Json{{"year", year},
                {"today", today},
                {"kpis",
                 {{"totalBalanceCents", 0},
                  {"yearExpensesCents", 0},
                  {"yearIncomeCents", 0},
                  {"avgMonthlyExpensesCents", 0},
                  {"thisMonthExpensesCents", 0},
                  {"thisMonthIncomeCents", 0},
                  {"subscriptionsMonthlyCents", 0},
                  {"subscriptionsYearlyCents", 0},
                  {"upcoming30Cents", 0},
                  {"upcoming30Count", 0}}},
                {"months", months},
                {"categories", Json::array()},
                {"accounts", Json::array()},
                {"upcoming", Json::array()}};
}

// Noon local time keeps the millisecond value well inside the given local day.
qint64 msOf(const QDate &date)
{
    return QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch();
}

// The application signed in on the dashboard, with the device's clock on 15 June 2025 unless
// told otherwise, and a summary per year (an empty year for any year not given). The session
// began at the test clock's start, in December 2025: an earlier day keeps its token fresh.
struct DashboardFixture : AppFixture {
    // Summaries served per year. A year missing from the map is answered with summaryJson(year)
    // and its default today.
    QMap<int, Json> summaries;

    explicit DashboardFixture(QDate today = QDate(2025, 6, 15), int width = 1200)
        : AppFixture(true, width)
    {
        // The clock is set to the chosen day before the handler is registered. The handler reads
        // the map each time a request arrives.
        static_cast<TestClock &>(container->clock()).setNowMs(msOf(today));
        server.on("GET", kSummaryPath, [this](const RecordedRequest &request) {
            const int year = std::stoi(request.queryValue("year"));
            return Reply::data(summaries.value(year, summaryJson(year)));
        });
    }

    // Returns null if the default qWaitFor timeout runs out before the body exists, so callers
    // wrap it in QVERIFY.
    DashboardScreen *open()
    {
        if (!QTest::qWaitFor([this] { return screen() && screen()->body(); }))
            return nullptr;
        return screen();
    }

    DashboardScreen *screen() const { return pageAs<DashboardScreen>(); }
    // Null-safe, so it can be polled while the screen is still being built.
    DashboardBody *body() const { return screen() ? screen()->body() : nullptr; }

    // Counts the recorded summary requests for one year. Tests use it to show that a year already
    // seen isn't fetched again.
    int summaryRequests(int year) const
    {
        int count = 0;
        for (const RecordedRequest &request : server.requests()) {
            if (request.path == kSummaryPath && request.queryValue("year") == std::to_string(year))
                ++count;
        }
        return count;
    }

    // Waits for the body of a year's summary.
    bool showsYear(int year)
    {
        // Both the chevron label and the body's year tile must name the year, so a body still
        // showing the previous year isn't taken for the new one.
        return QTest::qWaitFor([this, year] {
            return body() && screen()->yearLabel()->text() == QString::number(year) && shownYear() == year;
        });
    }

    int shownYear() const
    {
        // The year tile of the body names the summary's year.
        for (StatTile *tile : body()->keyFigures()->tiles()) {
            const QString label = labelOf(tile);
            if (label.startsWith(QStringLiteral("Έξοδα 2")))
                return label.mid(6).toInt();
        }
        return 0;
    }

    // Takes the tile's first ElidedLabel child as its label.
    static QString labelOf(StatTile *tile) { return tile->findChild<ElidedLabel *>()->text(); }

    // Texts of every section title in the body, used to check whether the upcoming section is
    // present.
    QStringList headings() const
    {
        QStringList titles;
        for (SectionTitle *title : body()->findChildren<SectionTitle *>())
            titles.append(title->text());
        return titles;
    }
};

// Takes the addresses the program asks the system to open, instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every URL handed to open, in the order it arrived.
    QList<QUrl> opened;

public slots:
    // The slot name must match the "open" given to QDesktopServices::setUrlHandler, which calls it
    // with the URL.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class DashboardScreenTest : public QObject {
    Q_OBJECT

private slots:
    // The current year shows five tiles including the month. An earlier year has no month tile and
    // shows four.
    void tilesOfTheCurrentAndAnEarlierYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("labels");
        QTest::addRow("this year: five") << 2025
                                         << QStringList{"Υπόλοιπο τώρα", "Έξοδα Ιούνιος", "Έξοδα 2025",
                                                        "Συνδρομές / μήνα", "Χρεώσεις επόμ. 30 ημ."};
        QTest::addRow("last year: no month tile")
            << 2024 << QStringList{"Υπόλοιπο τώρα", "Έξοδα 2024", "Συνδρομές / μήνα", "Χρεώσεις επόμ. 30 ημ."};
    }
    void tilesOfTheCurrentAndAnEarlierYear()
    {
        QFETCH(int, year);
        DashboardFixture f;
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        // setYear jumps straight to the year, and showsYear waits for its summary to arrive.
        screen->setYear(year);
        QVERIFY(f.showsYear(year));
        QStringList labels;
        for (StatTile *tile : f.body()->keyFigures()->tiles())
            labels.append(DashboardFixture::labelOf(tile));
        QTEST(labels, "labels");
    }

    void chevronsStepThroughYearsAndKeepEachSummary()
    {
        DashboardFixture f;
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        // The device clock is in 2025, so the screen starts there. Next is disabled at the current
        // year while previous is enabled.
        QCOMPARE(screen->yearLabel()->text(), QStringLiteral("2025"));
        QVERIFY(!screen->nextYearButton()->isEnabled());
        QVERIFY(screen->previousYearButton()->isEnabled());

        QTest::mouseClick(screen->previousYearButton(), Qt::LeftButton);
        QVERIFY(f.showsYear(2024));
        QVERIFY(screen->nextYearButton()->isEnabled());
        // No lower limit: a year without data shows zero figures and the empty texts.
        QTest::mouseClick(screen->previousYearButton(), Qt::LeftButton);
        QVERIFY(f.showsYear(2023));
        // An all-zero year lists no months in the table.
        QCOMPARE(f.body()->months()->tableMonths().size(), 0);
        QVERIFY(screen->nextYearButton()->isEnabled());

        QTest::mouseClick(screen->nextYearButton(), Qt::LeftButton);
        QVERIFY(f.showsYear(2024));
        QTest::mouseClick(screen->nextYearButton(), Qt::LeftButton);
        QVERIFY(f.showsYear(2025));
        QVERIFY(!screen->nextYearButton()->isEnabled());
        // Years already seen come from what was kept; so does the page after another destination.
        f.router().go(routes::kAccounts);
        QVERIFY(QTest::qWaitFor([&f] { return f.settledAt(routes::kAccounts); }));
        f.router().go(routes::kDashboard);
        QVERIFY(QTest::qWaitFor([&f, screen] { return f.screen() == screen; }));
        QCOMPARE(screen->yearLabel()->text(), QStringLiteral("2025"));
        // Each of the three years was requested exactly once, despite the revisits and the trip
        // through the accounts route. Returning also gives back the same screen object.
        QCOMPARE(f.summaryRequests(2025), 1);
        QCOMPARE(f.summaryRequests(2024), 1);
        QCOMPARE(f.summaryRequests(2023), 1);
    }

    // The default summary is empty: both empty texts are shown, the upcoming section has no
    // heading and there are no account rows.
    void anEmptyYearShowsTheEmptyTexts()
    {
        DashboardFixture f;
        QVERIFY(f.open());
        QStringList texts;
        for (QLabel *label : f.body()->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Δεν υπάρχουν κινήσεις ακόμα.")));
        QVERIFY(texts.contains(QStringLiteral("Καμία δαπάνη ακόμα φέτος.")));
        QVERIFY(!f.headings().contains(QStringLiteral("Επόμενες χρεώσεις")));
        QCOMPARE(f.body()->accountRows().size(), 0);
    }

    void upcomingShowsFiveOfEightWithDaysFromTheServersToday()
    {
        // The device's clock is days ahead of the server's today: only the server's counts.
        DashboardFixture f(QDate(2025, 6, 20));
        Json summary = summaryJson(2025, "2025-06-15");
        summary["upcoming"] = Json::array({chargeJson("Netflix", "2025-06-15"), chargeJson("Spotify", "2025-06-14"),
                                           chargeJson("Γυμναστήριο", "2025-06-16"), chargeJson("Cosmote", "2025-06-20"),
                                           chargeJson("Disney+", "2025-06-21"), chargeJson("iCloud", "2025-06-22"),
                                           chargeJson("ΔΕΗ", "2025-06-23"), chargeJson("Νερό", "2025-06-24")});
        f.summaries[2025] = summary;
        QVERIFY(f.open());
        QVERIFY(f.headings().contains(QStringLiteral("Επόμενες χρεώσεις")));
        const QList<LinkRow *> rows = f.body()->upcomingRows();
        // Eight charges give five rows, in the order the server sent them, so the charge dated a
        // day earlier is still second.
        QCOMPARE(rows.size(), 5);
        QStringList names;
        for (LinkRow *row : rows)
            names.append(row->content().title);
        QCOMPARE(names, (QStringList{"Netflix", "Spotify", "Γυμναστήριο", "Cosmote", "Disney+"}));
        QCOMPARE(rows[0]->content().subtitle, shortDate(u"2025-06-15") + QStringLiteral(" · σήμερα"));
        QCOMPARE(rows[1]->content().subtitle, shortDate(u"2025-06-14") + QStringLiteral(" · πριν 1 ημ."));
        // The fourth charge falls on the device's day, yet it reads five days ahead, counted from
        // the server's today.
        QCOMPARE(rows[3]->content().subtitle, shortDate(u"2025-06-20") + QStringLiteral(" · σε 5 ημ."));
        QCOMPARE(rows[0]->content().amount, money(1299));

        // A charge leads to the subscriptions.
        rows[0]->setFocus(Qt::TabFocusReason);
        // Return on the focused row opens the subscriptions route.
        QTest::keyClick(rows[0], Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&f] { return f.settledAt(routes::kSubscriptions); }));
    }

    // The device clock puts this month at June. July holds only income booked ahead, so it is
    // later muted in the chart.
    void monthsAfterThisOneAreMutedAndLeftOutOfTheTable()
    {
        DashboardFixture f;
        Json summary = summaryJson(2025);
        summary["months"][0] = monthJson(1, 40000, 150000);
        summary["months"][5] = monthJson(6, 80000, 150000);
        summary["months"][6] = monthJson(7, 0, 150000); // a salary booked ahead
        f.summaries[2025] = summary;
        QVERIFY(f.open());
        QList<int> listed;
        for (const MonthSummary &month : f.body()->months()->tableMonths())
            listed.append(int(month.month));
        // Only months with movement up to this one, latest first: June, then January.
        QCOMPARE(listed, (QList<int>{6, 1}));

        StackedBarChart *chart = f.body()->months()->chart();
        // The chart still has all twelve columns. Past months are plain, this month is emphasised
        // and later months are muted.
        QCOMPARE(chart->columns().size(), 12);
        QCOMPARE(chart->columns().at(0).labelTone, StackedBarChart::LabelTone::plain);
        QCOMPARE(chart->columns().at(5).labelTone, StackedBarChart::LabelTone::emphasised);
        QCOMPARE(chart->columns().at(6).labelTone, StackedBarChart::LabelTone::muted);
        QCOMPARE(chart->columns().at(5).label, QStringLiteral("Ιού"));
        // The largest month is 130 units tall; one of half its expenses half that.
        QCOMPARE(chart->scale(), qint64(80000));
        QCOMPARE(chart->segmentHeight(80000), 130.0);
        QCOMPARE(chart->segmentHeight(40000), 65.0);
    }

    // With every month at zero the scale is 0 and no segment has height, but the month labels are
    // still drawn.
    void anEmptyYearDrawsLabelsOnly()
    {
        DashboardFixture f;
        QVERIFY(f.open());
        StackedBarChart *chart = f.body()->months()->chart();
        QCOMPARE(chart->scale(), qint64(0));
        QCOMPARE(chart->segmentHeight(100), 0.0);
        QCOMPARE(chart->columns().at(0).label, QStringLiteral("Ιαν"));
    }

    void theChartIsAListOfMonthsForScreenReaders()
    {
        DashboardFixture f;
        Json summary = summaryJson(2025);
        summary["months"][2] = monthJson(3, 123456, 200000);
        f.summaries[2025] = summary;
        QVERIFY(f.open());
        StackedBarChart *chart = f.body()->months()->chart();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(chart);
        QVERIFY(list);
        // Screen readers see a list of twelve items. Each item's name is the month, its expenses,
        // then its income.
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 12);
        QAccessibleInterface *march = list->child(2);
        QCOMPARE(march->role(), QAccessible::ListItem);
        const QString expected
            = QStringLiteral("Μάρτιος: ") + money(123456) + QStringLiteral(", Έσοδα: ") + money(200000);
        QCOMPARE(march->text(QAccessible::Name), expected);
        QCOMPARE(list->indexOfChild(march), 2);
        QCOMPARE(march->parent(), list);

        // The keyboard walks the months.
        chart->setFocus(Qt::TabFocusReason);
        // Focus starts on the first column. Right moves one column at a time, and End jumps to the
        // last, index 11.
        QCOMPARE(chart->currentColumn(), 0);
        QTest::keyClick(chart, Qt::Key_Right);
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(chart->currentColumn(), 2);
        QVERIFY(march->state().focused);
        QTest::keyClick(chart, Qt::Key_End);
        QCOMPARE(chart->currentColumn(), 11);
    }

    void aRefreshKeepsTheKeyboardOnTheChosenMonth()
    {
        DashboardFixture f;
        QVERIFY(f.open());
        DashboardBody *before = f.body();
        StackedBarChart *chart = before->months()->chart();
        chart->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chart, Qt::Key_Right);
        QTest::keyClick(chart, Qt::Key_Right);

        // F5 builds a new body, and the wait checks the pointer changed. The new chart must keep
        // focus and the third column.
        QTest::keyClick(chart, Qt::Key_F5);
        QVERIFY(QTest::qWaitFor([&f, before] { return f.body() && f.body() != before; }));
        StackedBarChart *again = f.body()->months()->chart();
        QVERIFY(again->hasFocus());
        QCOMPARE(again->currentColumn(), 2);
    }

    void categoriesWithBudgetColoursInTheCurrentYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("budgetLines");
        // Budget lines appear only for the current year.
        QTest::addRow("this year") << 2025 << true;
        QTest::addRow("last year: no budget lines") << 2024 << false;
    }
    void categoriesWithBudgetColoursInTheCurrentYear()
    {
        QFETCH(int, year);
        QFETCH(bool, budgetLines);
        DashboardFixture f;
        Json summary = summaryJson(year);
        summary["categories"] = Json::array({
            categoryJson("Μισθός", "income", 2000000),
            categoryJson("Καφές", "expense", 20000, 7999, 10000),
            categoryJson("Σούπερ μάρκετ", "expense", 40000, 8000, 10000),
            categoryJson("Καύσιμα", "expense", 30000, 10001, 10000),
            categoryJson("Γυμναστήριο", "expense", 0, 0, 3500),
        });
        f.summaries[year] = summary;
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        screen->setYear(year);
        QVERIFY(f.showsYear(year));
        const QList<CategorySpendingRow *> rows = f.body()->categoryRows();
        QStringList names;
        for (CategorySpendingRow *row : rows)
            names.append(row->name());
        // Listed by year spending, largest first: 40000, 30000, 20000, then the budget-only
        // category. The income category is left out.
        QCOMPARE(names, (QStringList{"Σούπερ μάρκετ", "Καύσιμα", "Καφές", "Γυμναστήριο"}));
        // Fill is relative to the largest year spending: 40000 gives 1.0, 20000 gives 0.5 and 0
        // gives 0.
        QCOMPARE(rows[0]->fill(), 1.0);
        QCOMPARE(rows[2]->fill(), 0.5);
        QCOMPARE(rows[3]->fill(), 0.0);
        for (CategorySpendingRow *row : rows)
            QCOMPARE(row->budget().has_value(), budgetLines);
        if (!budgetLines)
            return;
        // Colours follow the exact ratio. 8000 of 10000 is near and orange. 10001 reads 100% but
        // is over and takes the error colour. 7999 reads 80% but is within and green.
        const auto lineOf = [&rows](int index) { return rows[index]->budget()->text; };
        QVERIFY(lineOf(0).endsWith(QStringLiteral("(80%)")));
        QCOMPARE(CategorySpendingRow::colorOf(rows[0]->budget()->use), QColor::fromRgba(colors::kWarningOrange));
        QVERIFY(lineOf(1).endsWith(QStringLiteral("(100%)")));
        QCOMPARE(CategorySpendingRow::colorOf(rows[1]->budget()->use), Theme::scheme().error());
        QVERIFY(lineOf(2).endsWith(QStringLiteral("(80%)")));
        QCOMPARE(CategorySpendingRow::colorOf(rows[2]->budget()->use), QColor::fromRgba(colors::kIncomeGreen));
        // A budget with no spending reads 0 of the whole budget at 0%.
        QCOMPARE(lineOf(3),
                 QStringLiteral("Αυτόν τον μήνα %1 από %2 (0%)").arg(money(0), money(3500, {.whole = true})));
    }

    void negativeBalanceAndAccountRows()
    {
        DashboardFixture f;
        Json summary = summaryJson(2025);
        summary["kpis"]["totalBalanceCents"] = -5000;
        summary["accounts"]
            = Json::array({Json{{"id", "a1"}, {"name", "Visa"}, {"kind", "card"}, {"balanceCents", -7000}},
                           Json{{"id", "a2"}, {"name", "Πορτοφόλι"}, {"kind", "cash"}, {"balanceCents", 2000}}});
        f.summaries[2025] = summary;
        QVERIFY(f.open());
        StatTile *balance = f.body()->keyFigures()->tiles().at(0);
        // A negative total takes the error colour on the balance tile.
        QCOMPARE(balance->value(), money(-5000));
        QCOMPARE(balance->valueColor().value_or(QColor()), Theme::scheme().error());
        const QList<LinkRow *> accounts = f.body()->accountRows();
        QCOMPARE(accounts.size(), 2);
        // Only the negative account gets an amount colour; the positive one has none. Clicking a
        // row opens the accounts route.
        QCOMPARE(accounts[0]->content().amountColor.value_or(QColor()), Theme::scheme().error());
        QVERIFY(!accounts[1]->content().amountColor.has_value());
        QCOMPARE(accessibleNameOf(accounts[1]), QStringLiteral("Πορτοφόλι, ") + money(2000));
        QTest::mouseClick(accounts[1], Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&f] { return f.settledAt(routes::kAccounts); }));
    }

    void tileColumnsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The tile grid switches from two columns to four at a width of 800.
        QTest::addRow("799") << 799 << 2;
        QTest::addRow("800") << 800 << 4;
    }
    void tileColumnsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        DashboardFixture f(QDate(2025, 6, 15), width);
        QVERIFY(f.open());
        KeyFigureGrid *grid = f.body()->keyFigures();
        QTEST(grid->columnCount(), "columns");
        QFETCH(int, columns);
        const QList<StatTile *> tiles = grid->tiles();
        // Waits for layout before comparing positions, then counts the tiles that share the first
        // tile's y.
        QVERIFY(QTest::qWaitFor([&] { return tiles[0]->width() > 0; }));
        // The first row holds as many tiles as there are columns.
        int inFirstRow = 0;
        for (StatTile *tile : tiles)
            inFirstRow += tile->y() == tiles[0]->y() ? 1 : 0;
        QCOMPARE(inFirstRow, columns);
    }

    void aFailedSummaryOffersARetry()
    {
        DashboardFixture f;
        // The query retries by itself first; the last of its retries fails too.
        int failures = 0;
        f.server.on("GET", kSummaryPath, [&failures](const RecordedRequest &) {
            // Fails the first try and every automatic retry, then succeeds, so only the retry
            // button's request gets data. The 20000 ms wait leaves room for the query's own
            // retries.
            return ++failures <= QueryBase::kMaxRetries + 1 ? Reply::error(500, "ERROR", "Ο διακομιστής δεν απαντά")
                                                            : Reply::data(summaryJson(2025));
        });
        QVERIFY(QTest::qWaitFor([&f] { return f.screen() && f.screen()->findChild<ErrorRetry *>(); }, 20000));
        auto *failure = f.screen()->findChild<ErrorRetry *>();
        QCOMPARE(failure->message(), QStringLiteral("Ο διακομιστής δεν απαντά"));
        // Space presses the retry button, which fetches again and yields a body.
        QTest::keyClick(failure->retryButton(), Qt::Key_Space);
        QVERIFY(f.open());
    }

    void bannerAbsentWithoutANewerRelease()
    {
        DashboardFixture f;
        // A 404 for the release file means there is nothing to announce.
        f.server.on("GET", kReleasePath, releaseReply(Json::object(), 404));
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        QVERIFY(QTest::qWaitFor([&f] { return f.server.count("GET", kReleasePath) == 1; }));
        // A short extra wait after the request lets a late show of the banner be caught.
        QTest::qWait(50);
        QVERIFY(screen->banner()->isHidden());
        QCOMPARE(screen->banner()->height() > 0 && screen->banner()->isVisible(), false);
    }

    void bannerShowsTheReleaseAndOpensItsDownload_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addRow("with notes") << QStringLiteral("Διορθώσεις στη σύνοψη");
        QTest::addRow("without notes") << QString();
    }
    void bannerShowsTheReleaseAndOpensItsDownload()
    {
        QFETCH(QString, notes);
        DashboardFixture f;
        const Json release{{"version", "1.4.0"},
                           {"build", 57},
                           {"windows", "https://downloads.example.gr/mirvo-1.4.0.msi"},
                           {"linux", "https://downloads.example.gr/mirvo-1.4.0.AppImage"},
                           {"macos", "https://downloads.example.gr/mirvo-1.4.0.dmg"},
                           {"notes", notes.toStdString()}};
        // downloadUrl of a LatestRelease holding the same three addresses picks the one for the
        // running system, so the expectation holds on any platform.
        f.server.on("GET", kReleasePath, releaseReply(release));
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        UpdateBanner *banner = screen->banner();
        QVERIFY(QTest::qWaitFor([banner] { return banner->isVisible(); }));
        QCOMPARE(banner->versionLabel()->text(), QStringLiteral("Νέα έκδοση 1.4.0"));
        // The notes label is hidden when the notes are empty.
        QCOMPARE(banner->notesLabel()->isVisible(), !notes.isEmpty());
        QCOMPARE(banner->notesLabel()->text(), notes);

        UrlCatcher catcher;
        // The handler is installed only around the click, so no browser opens and no later test is
        // affected. The banner stays visible after the click.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QTest::mouseClick(banner->downloadButton(), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        LatestRelease expected;
        expected.windows = QStringLiteral("https://downloads.example.gr/mirvo-1.4.0.msi");
        expected.linuxUrl = QStringLiteral("https://downloads.example.gr/mirvo-1.4.0.AppImage");
        expected.macosUrl = QStringLiteral("https://downloads.example.gr/mirvo-1.4.0.dmg");
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(expected.downloadUrl())}));
        QVERIFY(banner->isVisible());
    }

    void aReleaseWithoutThisSystemsDownloadOffersNone()
    {
        DashboardFixture f;
        // A release with no download addresses still shows the banner.
        f.server.on("GET", kReleasePath, releaseReply(Json{{"version", "1.4.0"}, {"build", 57}}));
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        QVERIFY(QTest::qWaitFor([screen] { return screen->banner()->isVisible(); }));
        // But with no address for this system, there is no download button.
        QVERIFY(screen->banner()->downloadButton()->isHidden());
    }

    void aClosedBannerStaysClosedAfterARefresh()
    {
        DashboardFixture f;
        f.server.on("GET", kReleasePath, releaseReply(Json{{"version", "1.4.0"}, {"build", 57}}));
        DashboardScreen *screen = f.open();
        QVERIFY(screen);
        UpdateBanner *banner = screen->banner();
        QVERIFY(QTest::qWaitFor([banner] { return banner->isVisible(); }));
        QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
        QVERIFY(banner->isHidden());

        // A later check finds yet another release; the banner stays closed.
        f.server.on("GET", kReleasePath, releaseReply(Json{{"version", "1.5.0"}, {"build", 58}}));
        // F5 goes to a focused child of the screen and refreshes both the release check and the
        // summary.
        screen->previousYearButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->previousYearButton(), Qt::Key_F5);
        QVERIFY(QTest::qWaitFor([&f] { return f.server.count("GET", kReleasePath) == 2; }));
        QVERIFY(QTest::qWaitFor([&f] { return f.summaryRequests(2025) == 2; }));
        // The second check finds a newer release, yet the closed banner stays hidden after the
        // refresh.
        QVERIFY(QTest::qWaitFor([screen] { return !screen->banner()->isVisible() && screen->body(); }));
        QTest::qWait(50);
        QVERIFY(banner->isHidden());
    }

    void theExpenseButtonOpensTheFormWhenThereIsOne()
    {
        DashboardFixture f;
        QVERIFY(f.open());
        // The window's dashboard has one: the route table gives it the transaction form.
        QVERIFY(f.screen()->expenseButton());
        QList<QWidget *> contexts;
        // Screens are built directly from the container's summary query, update service, router
        // and clock. An optional callback receives the widget the form should open from.
        DashboardScreen withForm(f.container->queries().summary, f.container->update(), f.router(),
                                 f.container->clock(), [&contexts](QWidget *context) { contexts.append(context); });
        QVERIFY(withForm.expenseButton());
        QCOMPARE(accessibleNameOf(withForm.expenseButton()), QStringLiteral("Έξοδο"));
        QTest::mouseClick(withForm.expenseButton(), Qt::LeftButton);
        // A single click calls the callback once, with the screen itself.
        QCOMPARE(contexts, (QList<QWidget *>{&withForm}));
        const DashboardScreen withoutForm(f.container->queries().summary, f.container->update(), f.router(),
                                          f.container->clock());
        // Without the callback there is no expense button at all.
        QVERIFY(!withoutForm.expenseButton());
    }
};

QTEST_MAIN(DashboardScreenTest)
#include "dashboard_screen_test.moc"
