/*
 * Tests the application container against fake servers. One test checks that changing the stored
 * server address builds a new API client and refetches the update query. Another checks that
 * signing out clears one user's query data before the next user signs in. Others check that a
 * rejected session signs out and that a token renewal still pending when the container is
 * destroyed ends harmlessly. Helpers build a container around a chosen secret store and stored
 * address, serve a single user's login, profile and accounts, and sign that user in.
 */
#include "app/container.h"

#include "network/qt_http_transport.h"
#include "support/deferred_secret_store.h"
#include "support/fake_server.h"
#include "support/run_task.h"
#include "support/test_clock.h"

#include <QTest>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The Store parameter lets a test use another secret store. The server address is written before
// the container is built, so the container starts from it.
template<typename Store = MemorySecretStore>
std::unique_ptr<Container> makeContainer(const QString &storedServer)
{
    auto store = std::make_unique<Store>();
    runTask(store->write(kServerKey, storedServer));
    ContainerOptions options;
    options.transport = std::make_shared<QtHttpTransport>();
    options.secretStore = std::move(store);
    options.clock = std::make_unique<TestClock>();
    // The default address uses the reserved .invalid domain and is never reached, because every
    // test stores an address first.
    options.defaultServerUrl = QStringLiteral("https://default.invalid");
    // Build 10 is below the build 11 that the second server announces in the first test.
    options.buildNumber = QStringLiteral("10");
    return std::make_unique<Container>(std::move(options));
}

Json accountNamed(const std::string &name)
{
    // The account's id and name are both the email address, so a test can tell from the data which
    // user it belongs to.
    return {{"id", name},
            {"name", name},
            {"kind", "cash"},
            {"openingBalanceCents", 0},
            {"openingBalanceDate", "2026-01-01"},
            {"balanceCents", 0},
            {"archived", false}};
}

// Signs in only this user: every other token is refused, as the real server refuses them.
void serveUser(FakeServer &server, const std::string &email)
{
    // Only this user's access token passes the check. Login and refresh are exempt because they
    // are called without a bearer token.
    server.enforceBearer({"a-" + email}, {"/api/v1/auth/login", "/api/v1/auth/refresh"});
    server.on("POST", "/api/v1/auth/login",
              Reply::data({{"accessToken", "a-" + email}, {"refreshToken", "r-" + email}, {"accessExpiresIn", 900}}));
    server.on("GET", "/api/v1/me", Reply::data({{"id", email}, {"email", email}}));
    server.on("GET", "/api/v1/accounts", Reply::data(Json::array({accountNamed(email)})));
    server.on("POST", "/api/v1/auth/logout", Reply::data(nullptr));
}

// A container signed in as maria@example.gr on the given server.
std::unique_ptr<Container> signedInContainer(FakeServer &server)
{
    serveUser(server, "maria@example.gr");
    auto container = makeContainer(server.url());
    auto &auth = container->auth();
    // This waits until the controller decides there is no stored session before logging in. On
    // timeout it returns null, which callers check with QVERIFY.
    if (!QTest::qWaitFor([&auth] { return auth.state().status == AuthStatus::signedOut; }))
        return nullptr;
    runTask(auth.login("maria@example.gr", "pw"));
    return container;
}

}

class ContainerTest : public QObject {
    Q_OBJECT

private slots:
    void changingTheAddressRebuildsTheClientAndRefetches()
    {
        FakeServer first;
        FakeServer second;
        Reply release;
        release.rawBody = R"({"version":"2.0","build":11})";
        second.on("GET", "/downloads/latest.json", release);
        auto container = makeContainer(first.url());
        runTask(container->serverUrl().ready());
        const auto oldApi = container->api();
        QCOMPARE(oldApi->baseUrl(), first.url());

        // A watch with an empty callback is enough to keep the update query observed, so it
        // fetches.
        QueryWatch update(container->update(), this, [] {});
        QTRY_COMPARE(container->update().status(), QueryStatus::Data);
        // The first server has no release route, so the update data holds no release.
        QCOMPARE(*container->update().data(), std::nullopt);

        runTask(container->serverUrl().set(second.url()));
        QCOMPARE(container->api()->baseUrl(), second.url());
        // The client is a new object, not the old one pointed at another address.
        QVERIFY(container->api() != oldApi);
        QTRY_VERIFY(container->update().data() && container->update().data()->has_value());
        QCOMPARE((*container->update().data())->latest.version, "2.0");
    }

    void nothingOfOneUserIsShownToTheNext()
    {
        FakeServer server;
        serveUser(server, "maria@example.gr");
        auto container = makeContainer<DeferredSecretStore>(server.url());
        auto &auth = container->auth();
        QTRY_COMPARE(auth.state().status, AuthStatus::signedOut);
        runTask(auth.login("maria@example.gr", "pw"));

        auto &accounts = container->queries().accounts;
        QueryWatch watch(accounts, this, [] {});
        QTRY_VERIFY(accounts.data());
        QCOMPARE(accounts.data()->front().name, "maria@example.gr");

        runTask(auth.logout());
        // Logout clears the data at once, before any new request.
        QCOMPARE(accounts.data(), nullptr);
        // Still watched, but nobody is signed in: it waits for the next session.
        QVERIFY(!accounts.isFetching());
        QCOMPARE(accounts.status(), QueryStatus::Loading);

        // Serving the second user replaces the enforced token, so the first user's token would now
        // be refused.
        serveUser(server, "nikos@example.gr");
        runTask(auth.login("nikos@example.gr", "pw"));
        QCOMPARE(auth.state().status, AuthStatus::signedIn);
        QTRY_VERIFY(accounts.data());
        QCOMPARE(accounts.data()->front().name, "nikos@example.gr");
        QCOMPARE(auth.state().status, AuthStatus::signedIn);
        // Every accounts request, from either session, carried an authorization header.
        for (const auto &request : server.requests())
            if (request.path == "/api/v1/accounts")
                QVERIFY(!request.header("authorization").empty());
    }

    void rejectedSessionSignsOutThroughTheClient()
    {
        FakeServer server;
        auto container = signedInContainer(server);
        QVERIFY(container);
        server.on("GET", "/api/v1/accounts", Reply::error(401, "SESSION_REVOKED"));
        // The 401 reaches the caller as an exception, and the client's sign-out callback also
        // moves the controller to signedOut.
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(container->api()->get("/api/v1/accounts")));
        QCOMPARE(container->auth().state().status, AuthStatus::signedOut);
    }

    // A request still renewing its token when the program closes must not touch the token store,
    // the clock or the session of the container that is gone when the answer comes.
    void aRenewalUnderWayOutlivesItsContainerHarmlessly()
    {
        FakeServer server;
        auto container = signedInContainer(server);
        QVERIFY(container);
        Reply renewed = Reply::data({{"accessToken", "a-2"}, {"refreshToken", "r-2"}, {"accessExpiresIn", 900}});
        // A held reply is kept back by the server until releaseHeld.
        renewed.held = true;
        server.on("POST", "/api/v1/auth/refresh", renewed);
        auto &clock = static_cast<TestClock &>(container->clock());
        // Moving the clock an hour past the 900-second token lifetime forces the next request to
        // renew first.
        clock.setNowMs(clock.nowMs() + 3600'000);

        bool ended = false;
        // The coroutine holds its own shared_ptr to the client, so the client outlives
        // container.reset(). It is started here and not awaited.
        [](std::shared_ptr<Api> api, bool &done) -> QCoro::Task<> {
            try {
                co_await api->get(QStringLiteral("/api/v1/accounts"));
            } catch (const ApiException &) {
            }
            // The outcome is ignored on purpose. The test only needs the request to finish.
            done = true;
        }(container->api(), ended);
        // The container is destroyed only after the renewal has reached the server.
        QTRY_COMPARE(server.count("POST", "/api/v1/auth/refresh"), 1);
        container.reset();
        server.releaseHeld();
        // The test passes if the coroutine ends after the container is gone without crashing.
        QTRY_VERIFY(ended);
    }
};

QTEST_GUILESS_MAIN(ContainerTest)
#include "container_test.moc"
