// The client's own Api and AuthController against a real mirvo-server process.
#include "app/container.h"
#include "network/qt_http_transport.h"
#include "secure_store/secure_store.h"
#include "server_process.h"
#include "support/run_task.h"

#include <httplib.h>

#include <QTest>

using namespace mirvo;

class ClientSessionTest : public QObject {
    Q_OBJECT

private slots:
    // The server starts without demo data, so the test registers and confirms its own user.
    void init()
    {
        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->output()));
    }

    void cleanup() { m_server.reset(); }

    void registerConfirmSignInUseAndSignOutEverywhere()
    {
        ContainerOptions options;
        options.transport = std::make_shared<QtHttpTransport>();
        options.secretStore = std::make_unique<MemorySecretStore>();
        options.clock = std::make_unique<SystemClock>();
        options.defaultServerUrl = m_server->url();
        options.buildNumber = QStringLiteral("1");
        Container container(std::move(options));
        AuthController &auth = container.auth();
        // The container settles on signedOut asynchronously, so the status is polled before
        // anything else.
        QTRY_COMPARE(auth.state().status, AuthStatus::signedOut);

        const QString email = QStringLiteral("client@example.org");
        const QString password = QStringLiteral("a long enough password");
        // Registration must return a non-empty string; the address is still unconfirmed at this
        // point.
        QVERIFY(!test::runTask(auth.registerUser(email, password)).isEmpty());
        // A login before confirmation must throw an ApiException with the EMAIL_NOT_VERIFIED code;
        // QFAIL is reached only if nothing was thrown.
        try {
            test::runTask(auth.login(email, password));
            QFAIL("an unconfirmed address signed in");
        } catch (const ApiException &error) {
            QCOMPARE(error.code(), QStringLiteral("EMAIL_NOT_VERIFIED"));
        }

        // The confirmation token is read from the /verify link the server produced, then the link
        // is opened with a plain HTTP GET on the loopback address.
        const QString token = m_server->linkToken(QStringLiteral("/verify"));
        QVERIFY(!token.isEmpty());
        httplib::Client browser("127.0.0.1", m_server->port());
        QCOMPARE(browser.Get("/verify?token=" + token.toStdString())->status, 200);

        try {
            test::runTask(auth.login(email, QStringLiteral("a wrong password!!")));
            QFAIL("a wrong password signed in");
        } catch (const ApiException &error) {
            QCOMPARE(error.code(), QStringLiteral("BAD_CREDENTIALS"));
        }
        // An empty optional from login means that no second-factor challenge was asked for, so the
        // user is signed in at once.
        QVERIFY(!test::runTask(auth.login(email, password)).has_value());
        QCOMPARE(auth.state().status, AuthStatus::signedIn);
        QCOMPARE(auth.state().user->email, email);

        // A new account with no transactions must report its opening balance as its balance.
        const Json created = test::runTask(container.api()->post(QStringLiteral("/api/v1/accounts"),
                                                                 Json{{"name", "Τράπεζα"},
                                                                      {"kind", "bank"},
                                                                      {"openingBalanceCents", 12345},
                                                                      {"openingBalanceDate", "2020-01-01"}}));
        QCOMPARE(created["balanceCents"].get<int>(), 12345);
        const Json accounts = test::runTask(container.api()->get(QStringLiteral("/api/v1/accounts")));
        // The new user starts with no accounts, so the list holds only the one just created.
        QCOMPARE(accounts.size(), size_t(1));
        const Json sessions = test::runTask(container.api()->get(QStringLiteral("/api/v1/me/sessions")));
        // The single session must carry the name this device reports through deviceName().
        QCOMPARE(QString::fromStdString(sessions[0]["deviceName"].get<std::string>()), deviceName());

        // Signing out everywhere must leave the client signed out, and a later token refresh must
        // give no value.
        test::runTask(auth.logoutAll());
        QCOMPARE(auth.state().status, AuthStatus::signedOut);
        QVERIFY(!test::runTask(container.tokens().refresh()).has_value());
    }

private:
    std::unique_ptr<ServerProcess> m_server;
};

QTEST_GUILESS_MAIN(ClientSessionTest)
#include "client_session_test.moc"
