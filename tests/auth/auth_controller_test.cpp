/*
 * Tests the auth controller against a fake server, wired the way the container wires it: an Api
 * whose sign-out callback calls markSignedOut, a token store, a server address and a listenable
 * whose notifications are counted. Each test calls start, which stores the address and builds
 * these objects in order, then usually waitForDecision until restore leaves the unknown state. The
 * cases cover restoring a session from stored tokens, logins with and without a second factor, a
 * wrong password, registration and password-reset messages, logout while offline, and repeated
 * sign-outs.
 */
#include "auth/auth_controller.h"

#include "support/client_fixture.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTest>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// mfa is taken as Json so a test can pass a non-boolean value such as "yes".
Json userJson(const std::string &email, Json mfa = true)
{
    return {{"id", "u1"}, {"email", email}, {"mfaEnabled", mfa}, {"sessionId", "s1"}};
}

Reply tokenAnswer()
{
    return Reply::data({{"accessToken", "access"}, {"refreshToken", "refresh"}, {"accessExpiresIn", 900}});
}

}

// A controller wired as the container wires it, against a fake server.
class AuthTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ClientFixture> client;
    std::unique_ptr<ServerUrl> serverUrl;
    std::shared_ptr<Api> api;
    std::unique_ptr<AuthListenable> listenable;
    std::unique_ptr<AuthController> auth;

    // This seeds the store as if a session had been started earlier, so restore has tokens to
    // check.
    void storeTokens() { runTask(client->tokens.beginSession({"access", "refresh", 900})); }

    void start(const QString &url)
    {
        // The address is written before ServerUrl is built, so ServerUrl reads it from the store.
        runTask(client->store.write(kServerKey, url));
        serverUrl = std::make_unique<ServerUrl>(client->store, "https://default.invalid");
        // The callback reaches auth through this. It calls into the controller built two lines
        // below, which must exist before the client sees any rejection.
        api = client->makeApi(url, [this] { auth->markSignedOut(); });
        listenable = std::make_unique<AuthListenable>();
        // The getter returns the current member, so the controller always uses whichever client
        // the test holds.
        auth = std::make_unique<AuthController>([this] { return api; }, client->tokens, *serverUrl, *listenable);
    }

    // Restore is decided once the status leaves unknown, whichever way it went.
    void waitForDecision() { QTRY_VERIFY(auth->state().status != AuthStatus::unknown); }

private slots:
    // Each test gets a fresh fixture with its own server and store.
    void init() { client = std::make_unique<ClientFixture>(); }

    void cleanup()
    {
        // The controller and the client are released before the fixture whose token store and
        // server they use.
        auth.reset();
        api.reset();
        client.reset();
    }

    void restoreWithoutTokensSignsOutWithoutARequest()
    {
        start(client->server->url());
        QCOMPARE(auth->state().status, AuthStatus::unknown);
        waitForDecision();
        QCOMPARE(auth->state().status, AuthStatus::signedOut);
        // With no stored tokens, restore signs out without sending any request.
        QVERIFY(client->server->requests().empty());
    }

    void restoreDecides_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<bool>("tokensKept");
        // The rows cover four outcomes. Accepted keeps the user and tokens. Server down stays
        // signed in with tokens but no user. A 401, or a profile with no id, signs out and drops
        // the refresh token.
        QTest::addRow("accepted") << "user" << int(AuthStatus::signedIn) << true << true;
        QTest::addRow("server down") << "down" << int(AuthStatus::signedIn) << false << true;
        QTest::addRow("rejected") << "rejected" << int(AuthStatus::signedOut) << false << false;
        QTest::addRow("user without id") << "malformed" << int(AuthStatus::signedOut) << false << false;
    }

    void restoreDecides()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(bool, hasUser);
        QFETCH(bool, tokensKept);
        storeTokens();
        // The address is read first, because the "down" case destroys the server.
        QString url = client->server->url();
        if (answer == "user")
            client->server->on("GET", "/api/v1/me", Reply::data(userJson("maria@example.gr")));
        else if (answer == "rejected")
            client->server->on("GET", "/api/v1/me", Reply::error(401, "SESSION_REVOKED"));
        else if (answer == "malformed")
            client->server->on("GET", "/api/v1/me", Reply::data({{"email", "x@y.gr"}}));
        else
            client->server.reset();
        start(url);
        waitForDecision();
        QCOMPARE(int(auth->state().status), status);
        QCOMPARE(auth->state().user.has_value(), hasUser);
        // Whether tokens were kept is judged by the refresh key in the store.
        QCOMPARE(client->store.values().contains(kRefreshKey), tokensKept);
    }

    void restoreAsksTheStoredServer()
    {
        storeTokens();
        client->server->on("GET", "/api/v1/me", Reply::data(userJson("maria@example.gr")));
        start(client->server->url());
        waitForDecision();
        QCOMPARE(auth->state().user->email, "maria@example.gr");
        // Restore asks the stored server for the profile exactly once.
        QCOMPARE(client->server->count("GET", "/api/v1/me"), 1);
    }

    void loginWithoutSecondFactorSignsIn()
    {
        start(client->server->url());
        waitForDecision();
        client->server->on("POST", "/api/v1/auth/login", tokenAnswer());
        // The profile says "yes" rather than true, and the test expects mfaEnabled to read false.
        client->server->on("GET", "/api/v1/me", Reply::data(userJson("maria@example.gr", "yes")));
        QSignalSpy notified(listenable.get(), &AuthListenable::notified);
        QCOMPARE(runTask(auth->login("maria@example.gr", "pw")), std::nullopt);
        QCOMPARE(auth->state().status, AuthStatus::signedIn);
        QCOMPARE(auth->state().user->mfaEnabled, false);
        // One sign-in gives exactly one notification.
        QCOMPARE(notified.count(), 1);
        // The first recorded request is the login. Its body has email, password and device name,
        // and it carries no authorization header.
        const auto login = client->server->requests().front();
        QCOMPARE(login.json().dump(),
                 Json({{"email", "maria@example.gr"}, {"password", "pw"}, {"deviceName", deviceName().toStdString()}})
                     .dump());
        QCOMPARE(login.header("authorization"), "");
        QCOMPARE(client->store.values().value(kAccessKey), "access");
    }

    void loginAskingForASecondFactorYieldsTheChallenge()
    {
        start(client->server->url());
        waitForDecision();
        client->server->on("POST", "/api/v1/auth/login", Reply::data({{"mfaRequired", true}, {"challenge", "ch-1"}}));
        client->server->on("POST", "/api/v1/auth/mfa", tokenAnswer());
        client->server->on("GET", "/api/v1/me", Reply::data(userJson("maria@example.gr")));
        // A second factor returns the challenge instead of nullopt. The state stays signed out and
        // no access token is stored until completeMfa.
        QCOMPARE(runTask(auth->login("maria@example.gr", "pw")), QString("ch-1"));
        QCOMPARE(auth->state().status, AuthStatus::signedOut);
        QVERIFY(!client->store.values().contains(kAccessKey));
        runTask(auth->completeMfa("ch-1", "123456"));
        QCOMPARE(auth->state().status, AuthStatus::signedIn);
        // The second request is the second-factor call, carrying the challenge and the code.
        QCOMPARE(client->server->requests().at(1).json().dump(), R"({"challenge":"ch-1","code":"123456"})");
    }

    void wrongPasswordReachesTheCallerAndKeepsTheState()
    {
        start(client->server->url());
        waitForDecision();
        client->server->on("POST", "/api/v1/auth/login", Reply::error(401, "BAD_CREDENTIALS", "Λάθος στοιχεία."));
        try {
            runTask(auth->login("maria@example.gr", "wrong"));
            // This line is reached only if login did not throw.
            QFAIL("the login should fail");
        } catch (const ApiException &e) {
            // The server's own message reaches the caller unchanged.
            QCOMPARE(e.message(), "Λάθος στοιχεία.");
        }
        QCOMPARE(auth->state().status, AuthStatus::signedOut);
    }

    void registerAndForgotYieldMessages_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addRow("register with message") << "register"
                                               << R"({"message":"Στάλθηκε email."})"
                                               << "Στάλθηκε email.";
        // With no message in the reply, register falls back to its own text while forgot-password
        // returns an empty string.
        QTest::addRow("register without message") << "register"
                                                  << "{}"
                                                  << "Έλεγξε το email σου.";
        QTest::addRow("forgot without message") << "forgot"
                                                << "{}"
                                                << "";
    }

    void registerAndForgotYieldMessages()
    {
        QFETCH(QString, operation);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        start(client->server->url());
        waitForDecision();
        // The same reply is served on both routes, so one data row works for either operation.
        const Reply reply = Reply::data(Json::parse(answer.toStdString()));
        client->server->on("POST", "/api/v1/auth/register", reply);
        client->server->on("POST", "/api/v1/auth/forgot-password", reply);
        const QString message = operation == "register" ? runTask(auth->registerUser("a@b.gr", "pw"))
                                                        : runTask(auth->forgotPassword("a@b.gr"));
        QCOMPARE(message, expected);
        QCOMPARE(auth->state().status, AuthStatus::signedOut);
    }

    void logoutWhileOfflineStillSignsOut()
    {
        storeTokens();
        const QString url = client->server->url();
        client->server->on("GET", "/api/v1/me", Reply::data(userJson("maria@example.gr")));
        start(url);
        waitForDecision();
        // The server is destroyed after the session is restored, so the logout request cannot
        // reach it.
        client->server.reset();
        runTask(auth->logout());
        QCOMPARE(auth->state().status, AuthStatus::signedOut);
        // The tokens are dropped locally even though the server was never told.
        QVERIFY(!client->store.values().contains(kRefreshKey));
    }

    void markSignedOutTwiceNotifiesOnce()
    {
        start(client->server->url());
        waitForDecision();
        QSignalSpy notified(listenable.get(), &AuthListenable::notified);
        client->server->on("POST", "/api/v1/auth/login", tokenAnswer());
        client->server->on("GET", "/api/v1/me", Reply::data(userJson("maria@example.gr")));
        runTask(auth->login("maria@example.gr", "pw"));
        auth->markSignedOut();
        auth->markSignedOut();
        // Two notifications arrive: one from the login and one from the first markSignedOut. The
        // second markSignedOut adds none.
        QCOMPARE(notified.count(), 2);
    }
};

QTEST_GUILESS_MAIN(AuthTest)
#include "auth_controller_test.moc"
