/*
 * Creates the demo user through createDemoUser with the database mutex held, signs in with the
 * returned credentials and checks the seeded accounts, subscriptions, budgets, transactions and
 * yearly summary. A second test builds two independent servers, exports each demo user and
 * requires the exports to be equal once fields tied to when the server ran are removed.
 */
#include "test_server.h"

#include "database.h"
#include "demo.h"

#include <QTest>

#include <mutex>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

// An empty optional means no user was made, which the first test expects from a second call on the
// same database.
std::optional<DemoCredentials> createDemo(TestServer &server)
{
    const std::lock_guard lock(server.server().database().mutex());
    return createDemoUser(server.server().database(), server.server().options());
}

Json signedInExport(TestServer &server, const DemoCredentials &demo)
{
    // If the login reply has no accessToken the token is empty and the export request cannot
    // authenticate.
    const std::string token = server.login(demo.email, demo.password)["data"].value("accessToken", "");
    Json exported = server.get("/api/v1/me/export", token).data();
    // exportedAt, sessions, audit and the user's timestamps depend on when and how each server
    // ran, so they are dropped and only the seeded data is compared.
    exported.erase("exportedAt");
    exported.erase("sessions");
    exported.erase("audit");
    exported["user"].erase("createdAt");
    exported["user"].erase("emailVerifiedAt");
    return exported;
}

} // namespace

class DemoTest : public QObject {
    Q_OBJECT

private slots:
    void demoUserIsCreatedOnceAndCanSignIn()
    {
        TestServer server;
        const auto demo = createDemo(server);
        QVERIFY(demo);
        QCOMPARE(demo->email, std::string(kDemoEmail));
        QVERIFY(demo->password.size() >= 12);
        // A second call must return nothing: the demo user is created only once per database.
        QVERIFY(!createDemo(server));

        const std::string token = server.login(demo->email, demo->password)["data"].value("accessToken", "");
        QVERIFY(!token.empty());
        QCOMPARE(server.get("/api/v1/accounts", token).data().size(), size_t(3));
        QCOMPARE(server.get("/api/v1/subscriptions", token).data().size(), size_t(5));
        QVERIFY(server.get("/api/v1/budgets", token).data().size() >= 3);
        const Json all = server.get("/api/v1/transactions?limit=10000", token).data();
        QVERIFY(all.size() > 300);
        // Transactions come newest first, so the first may not be later than 2026-03-15 and the
        // last must fall in February 2025.
        QVERIFY(all[0]["date"].get<std::string>() <= std::string("2026-03-15"));
        QCOMPARE(all.back()["date"].get<std::string>().substr(0, 7), std::string("2025-02"));

        const Json summary = server.get("/api/v1/summary?year=2026", token).data();
        QVERIFY(summary["kpis"]["yearExpensesCents"].get<std::int64_t>() > 0);
        QVERIFY(summary["kpis"]["upcoming30Count"].get<int>() > 0);
        for (const auto &account : summary["accounts"])
            QVERIFY2(account["balanceCents"].get<std::int64_t>() > 0, account["name"].get<std::string>().c_str());
    }

    void demoDataIsTheSameEveryTime()
    {
        TestServer first;
        TestServer second;
        const auto a = createDemo(first);
        const auto b = createDemo(second);
        QVERIFY(a && b);
        QVERIFY(signedInExport(first, *a) == signedInExport(second, *b));
    }
};

QTEST_GUILESS_MAIN(DemoTest)
#include "demo_test.moc"
