/*
 * Exercises Router against a small table in which the numbered routes belong to navigation
 * destinations 0 to 2 and the two sign-in pages belong to none. Each destination keeps its own
 * stack of locations, a page with a parent sits above that parent, and a redirect callback is
 * consulted on go and on refresh. The tests cover the fallback for unknown locations, switching
 * and resetting stacks, data sent with a location, visit counting and the limit on chained
 * redirects.
 */
#include "platform/router.h"

#include <QSignalSpy>
#include <QTest>

using namespace mirvo;

namespace {

QList<Route> table()
{
    // Each entry is a path, an optional destination index and an optional parent path;
    // /settings/categories belongs to destination 2 with /settings as its parent.
    return {
        {QStringLiteral("/login")},       {QStringLiteral("/mfa")},
        {QStringLiteral("/"), 0},         {QStringLiteral("/transactions"), 1},
        {QStringLiteral("/settings"), 2}, {QStringLiteral("/settings/categories"), 2, QStringLiteral("/settings")},
    };
}

// A router whose redirect sends everything to /login while signed out.
struct Fixture {
    Router router;
    // Tests flip this flag, and the redirect reads it on the next go or refresh.
    bool signedIn = true;

    Fixture()
    {
        // / is the fallback shown for any location missing from the table.
        router.setRoutes(table(), QStringLiteral("/"));
        router.setRedirect([this](const QString &location) -> std::optional<QString> {
            const bool signInPage = location == QLatin1String("/login") || location == QLatin1String("/mfa");
            if (!signedIn && !signInPage)
                return QStringLiteral("/login");
            if (signedIn && signInPage)
                return QStringLiteral("/");
            return std::nullopt;
        });
    }
};

} // namespace

class RouterTest : public QObject {
    Q_OBJECT

private slots:
    void unknownLocationShowsTheFallback_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addRow("outside the table") << QStringLiteral("/nowhere");
        QTest::addRow("trailing slash") << QStringLiteral("/settings/");
        // Matching is exact: a trailing slash or an empty string counts as unknown just like a
        // path outside the table, and go still reports success.
        QTest::addRow("empty") << QString();
    }
    void unknownLocationShowsTheFallback()
    {
        QFETCH(QString, requested);
        Fixture f;
        QVERIFY(f.router.go(requested));
        QCOMPARE(f.router.location(), QStringLiteral("/"));
        QCOMPARE(f.router.destination(), 0);
    }

    void pageAboveItsParentInTheDestinationStack()
    {
        Fixture f;
        f.router.go(QStringLiteral("/settings/categories"));
        QCOMPARE(f.router.destination(), 2);
        // Opening the child directly also puts its parent beneath it, so back has somewhere to go;
        // at the bottom of the stack back returns false.
        QCOMPARE(f.router.stack(2), (QStringList{"/settings", "/settings/categories"}));
        QVERIFY(f.router.back());
        QCOMPARE(f.router.location(), QStringLiteral("/settings"));
        QCOMPARE(f.router.stack(2), QStringList{"/settings"});
        QVERIFY(!f.router.back());
    }

    void switchingKeepsEachStackAndResetReturnsToTheFirstPage()
    {
        Fixture f;
        f.router.go(QStringLiteral("/settings/categories"));
        // With false the target's stack is kept as it was; with true it is cut back to its first
        // page.
        QVERIFY(f.router.switchDestination(0, false));
        QCOMPARE(f.router.location(), QStringLiteral("/"));
        QCOMPARE(f.router.stack(2), (QStringList{"/settings", "/settings/categories"}));
        QVERIFY(f.router.switchDestination(2, false));
        QCOMPARE(f.router.location(), QStringLiteral("/settings/categories"));
        QVERIFY(f.router.switchDestination(2, true));
        QCOMPARE(f.router.location(), QStringLiteral("/settings"));
        QCOMPARE(f.router.stack(2), QStringList{"/settings"});
    }

    void leavingTheShellDiscardsItsStacks()
    {
        Fixture f;
        f.router.go(QStringLiteral("/settings/categories"));
        f.signedIn = false;
        // Signed out, the redirect sends the router to /login, which has no destination, and the
        // settings stack is cut back to its first page.
        QVERIFY(f.router.refresh());
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
        QCOMPARE(f.router.destination(), Router::kTopLevel);
        QCOMPARE(f.router.stack(2), QStringList{"/settings"});
    }

    void dataTravelsOnlyToTheLocationItWasSentWith()
    {
        Fixture f;
        f.signedIn = false;
        f.router.go(QStringLiteral("/mfa"), QStringLiteral("challenge-1"));
        QCOMPARE(f.router.location(), QStringLiteral("/mfa"));
        QCOMPARE(f.router.data().toString(), QStringLiteral("challenge-1"));
        // The redirect replaces /settings with /login, and the data sent with the original request
        // is not carried to the redirected location.
        f.router.go(QStringLiteral("/settings"), QStringLiteral("stray"));
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
        QVERIFY(!f.router.data().isValid());
    }

    void aFreshTopLevelVisitIsToldFromStayingPut()
    {
        Fixture f;
        f.signedIn = false;
        f.router.go(QStringLiteral("/login"));
        const int first = f.router.visit();
        QSignalSpy moved(&f.router, &Router::moved);
        // Refreshing, or going to the current location, emits no moved signal and keeps the visit
        // number; moving away and back emits moved twice and raises it.
        QVERIFY(f.router.refresh());
        QVERIFY(f.router.go(QStringLiteral("/login")));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(f.router.visit(), first);
        f.router.go(QStringLiteral("/mfa"));
        f.router.go(QStringLiteral("/login"));
        QCOMPARE(moved.count(), 2);
        QVERIFY(f.router.visit() > first);
    }

    void redirectsChainUpToTheLimit_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("arrives");
        QTest::addRow("five hops arrive") << 5 << true;
        QTest::addRow("six hops are refused") << 6 << false;
    }
    void redirectsChainUpToTheLimit()
    {
        QFETCH(int, hops);
        QFETCH(bool, arrives);
        Router router;
        QList<Route> routes;
        // Seven routes, /step0 to /step6; the redirect moves each step to the next until step
        // equals hops, so hops is the length of the chain.
        for (int step = 0; step <= 6; ++step)
            routes.append(Route(QStringLiteral("/step%1").arg(step)));
        router.setRoutes(routes, QStringLiteral("/step0"));
        router.setRedirect([hops](const QString &location) -> std::optional<QString> {
            // mid(5) skips the five characters of /step, leaving the number.
            const int step = location.mid(5).toInt();
            if (step < hops)
                return QStringLiteral("/step%1").arg(step + 1);
            return std::nullopt;
        });
        QSignalSpy exceeded(&router, &Router::redirectLimitExceeded);
        // Five redirects are followed; on the sixth, go returns false, the location is left empty
        // and redirectLimitExceeded fires once.
        QCOMPARE(router.go(QStringLiteral("/step0")), arrives);
        QCOMPARE(router.location(), arrives ? QStringLiteral("/step%1").arg(hops) : QString());
        QCOMPARE(exceeded.count(), arrives ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(RouterTest)
#include "router_test.moc"
