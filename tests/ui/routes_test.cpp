/*
 * Checks the routing rules against the session state. A data-driven table feeds each status and
 * requested location to redirectFor and expects the location finally shown. A second test builds a
 * Router from routeTable and checks its destinations and their first pages. Only routing values
 * are compared, so no widgets are created.
 */
#include "ui/routes.h"

#include <QTest>

using namespace mirvo;

// Registers AuthStatus with Qt's meta-type system, which QTest needs before it can use the enum as
// a data column.
Q_DECLARE_METATYPE(mirvo::AuthStatus)

class RoutesTest : public QObject {
    Q_OBJECT

private slots:
    void redirectFollowsTheSession_data()
    {
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown");
        const auto unknown = AuthStatus::unknown;
        const auto out = AuthStatus::signedOut;
        const auto in = AuthStatus::signedIn;
        // While the session is still being restored, every location leads to the splash, the
        // sign-in page included.
        QTest::addRow("restoring: splash stays") << unknown << "/splash"
                                                 << "/splash";
        QTest::addRow("restoring: start location") << unknown << "/"
                                                   << "/splash";
        QTest::addRow("restoring: sign-in page") << unknown << "/login"
                                                 << "/splash";
        QTest::addRow("restoring: inner page") << unknown << "/settings/categories"
                                               << "/splash";
        // Signed out, each of the four sign-in pages stays; signed in, each of them sends the user
        // to the dashboard at "/".
        for (const char *signIn : {"/login", "/register", "/mfa", "/forgot"}) {
            QTest::addRow("signed out: %s stays", signIn) << out << signIn << signIn;
            QTest::addRow("signed in: %s leaves", signIn) << in << signIn << "/";
        }
        // Signed out, any other location goes to /login, the splash and dashboard included.
        QTest::addRow("signed out: splash") << out << "/splash"
                                            << "/login";
        QTest::addRow("signed out: dashboard") << out << "/"
                                               << "/login";
        QTest::addRow("signed out: categories") << out << "/settings/categories"
                                                << "/login";
        QTest::addRow("signed in: splash") << in << "/splash"
                                           << "/";
        // Signed in, every inner page stays where it is; only the splash moves on to "/".
        for (const char *inner :
             {"/", "/transactions", "/subscriptions", "/accounts", "/settings", "/settings/categories"})
            QTest::addRow("signed in: %s stays", inner) << in << inner << inner;
    }
    void redirectFollowsTheSession()
    {
        QFETCH(AuthStatus, status);
        QFETCH(QString, location);
        QFETCH(QString, shown);
        // redirectFor returns an empty optional when the location may stay, so value_or turns "no
        // redirect" into the location itself. For example, signedOut with /settings/categories
        // yields /login.
        QCOMPARE(redirectFor(status, location).value_or(location), shown);
        // The table settles in one step: its answer is never sent on again.
        QVERIFY(!redirectFor(status, shown));
    }

    void everyDestinationHasItsFirstPage()
    {
        Router router;
        router.setRoutes(routeTable(), routes::kDashboard);
        // Five destinations, and their first locations match the list below in index order.
        QCOMPARE(router.destinationCount(), 5);
        const QStringList first{"/", "/transactions", "/subscriptions", "/accounts", "/settings"};
        for (int index = 0; index < first.size(); ++index)
            QCOMPARE(router.firstLocationOf(index), first.at(index));
        // Categories is not among the destinations: its route names settings as its parent.
        QCOMPARE(router.routeOf(routes::kCategories).parent, routes::kSettings);
    }
};

QTEST_GUILESS_MAIN(RoutesTest)
#include "routes_test.moc"
