/*
 * Tests the account server end to end through HTTP: registration and email confirmation, sign-in
 * and lock-out, password reset, refresh-token rotation, logout, rate limiting, the optional
 * release file and the command-line options. Each test builds its own TestServer, registers users
 * through it, reads link tokens from the mails it sent, and calls advance to move the server's
 * clock past expiry times. One test drives DeferredWork directly against a database to check how
 * work left for later runs.
 */
#include "test_server.h"

#include "database.h"
#include "deferred_work.h"
#include "options.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mirvo::server;
using namespace mirvo::server::testing;

class AuthTest : public QObject {
    Q_OBJECT

private slots:
    void registerConfirmSignInAndMe()
    {
        TestServer server;
        // The address is given with spaces and capitals; the confirmed account later answers to
        // the lowercase trimmed form, so the server normalises addresses before storing them.
        const Reply registered = server.post("/api/v1/auth/register",
                                             {{"email", " Anna@Example.org "}, {"password", "another password!"}});
        QCOMPARE(registered.status, 200);
        QVERIFY(registered.data()["message"].is_string());
        // Registering again answers alike, and the newest link carries the newest password.
        const Reply again = server.post("/api/v1/auth/register",
                                        {{"email", "anna@example.org"}, {"password", TestServer::kPassword}});
        QCOMPARE(again.status, registered.status);
        QCOMPARE(again.text, registered.text);

        const Reply early = server.post(
            "/api/v1/auth/login",
            {{"email", "anna@example.org"}, {"password", TestServer::kPassword}, {"deviceName", "Windows PC"}});
        QCOMPARE(early.status, 403);
        QCOMPARE(early.errorCode(), std::string("EMAIL_NOT_VERIFIED"));

        const std::string link = server.latestLinkToken("anna@example.org", "/verify");
        QVERIFY(!link.empty());
        // An empty text body has neither a token nor form fields, so the reset endpoint refuses
        // it.
        QCOMPARE(server.raw("POST", "/reset", "", "text/plain").status, 400); // no token, no form
        httplib::Client client("127.0.0.1", server.server().port());
        QCOMPARE(client.Get("/verify?token=" + link)->status, 200);
        // A confirmation link works once; opening it again answers 400.
        QCOMPARE(client.Get("/verify?token=" + link)->status, 400); // single use

        const Json tokens = server.login("anna@example.org")["data"];
        QVERIFY(tokens["accessToken"].is_string());
        QVERIFY(tokens["refreshToken"].is_string());
        // 900 seconds is 15 minutes of access-token life, which the refresh test passes with
        // advance(901).
        QCOMPARE(tokens["accessExpiresIn"].get<int>(), 900);

        const Reply me = server.get("/api/v1/me", tokens["accessToken"]);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.data()["email"].get<std::string>(), std::string("anna@example.org"));
        QCOMPARE(me.data()["currency"].get<std::string>(), std::string("EUR"));
        QVERIFY(me.data()["mfaEnabled"] == false);
        QVERIFY(me.data()["id"].is_string());
        QVERIFY(me.data()["sessionId"].is_string());
    }

    void confirmationLinkExpiresAfterADay()
    {
        TestServer server;
        server.post("/api/v1/auth/register", {{"email", "late@example.org"}, {"password", TestServer::kPassword}});
        const std::string link = server.latestLinkToken("late@example.org", "/verify");
        // 24 × 3600 + 1 = 86401 seconds, one past a day, so the first link is expired; the resent
        // link works.
        server.advance(24 * 3600 + 1);
        httplib::Client client("127.0.0.1", server.server().port());
        QCOMPARE(client.Get("/verify?token=" + link)->status, 400);
        server.post("/api/v1/auth/resend-verification", {{"email", "late@example.org"}});
        QCOMPARE(client.Get("/verify?token=" + server.latestLinkToken("late@example.org", "/verify"))->status, 200);
    }

    void registrationRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("field");
        // An 11-character password is too short, and a 12-digit number is refused because it is
        // not a string. Rows where the body is not a JSON object name "body" as the field.
        QTest::addRow("short password") << QByteArray("{\"email\":\"a@b.gr\",\"password\":\"elevenchars\"}")
                                        << "password";
        QTest::addRow("no email") << QByteArray("{\"password\":\"long enough password\"}") << "email";
        QTest::addRow("not an address") << QByteArray("{\"email\":\"nobody\",\"password\":\"long enough password\"}")
                                        << "email";
        QTest::addRow("number as password")
            << QByteArray("{\"email\":\"a@b.gr\",\"password\":123456789012}") << "password";
        QTest::addRow("malformed json") << QByteArray("{\"email\":") << "body";
        QTest::addRow("array body") << QByteArray("[1,2]") << "body";
    }

    void registrationRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, field);
        TestServer server;
        const Reply reply = server.raw("POST", "/api/v1/auth/register", body.toStdString(), "application/json");
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.errorCode(), std::string("VALIDATION"));
        QCOMPARE(QString::fromStdString(reply.body["error"]["details"]["field"].get<std::string>()), field);
        QVERIFY(reply.body["error"]["message"].is_string());
    }

    void wrongPasswordAndLockOut()
    {
        TestServer server;
        server.registerConfirmed("lock@example.org");
        // Four wrong passwords answer 401; the fifth is sent unchecked, and after it even the
        // right password is refused.
        for (int i = 0; i < 4; ++i) {
            const Reply reply
                = server.post("/api/v1/auth/login", {{"email", "lock@example.org"}, {"password", "wrong password!"}});
            QCOMPARE(reply.status, 401);
            QCOMPARE(reply.errorCode(), std::string("BAD_CREDENTIALS"));
        }
        server.post("/api/v1/auth/login", {{"email", "lock@example.org"}, {"password", "wrong password!"}});
        // Locked: even the right password is refused for 15 minutes.
        const Reply locked
            = server.post("/api/v1/auth/login", {{"email", "lock@example.org"}, {"password", TestServer::kPassword}});
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.errorCode(), std::string("LOGIN_LOCKED"));
        // 901 seconds passes the 15-minute lock by one second.
        server.advance(15 * 60 + 1);
        const Json tokens = server.login("lock@example.org")["data"];
        QVERIFY(tokens.contains("accessToken"));
        const Reply audit = server.get("/api/v1/me/audit", tokens["accessToken"]);
        // The audit list reads newest first: the successful sign-in, then the lock, then the
        // failures before it.
        QCOMPARE(audit.data()[0]["event"].get<std::string>(), std::string("login"));
        QCOMPARE(audit.data()[1]["event"].get<std::string>(), std::string("login.locked"));
        QCOMPARE(audit.data()[2]["event"].get<std::string>(), std::string("login.failed"));
    }

    void unknownAddressLooksLikeWrongPassword()
    {
        TestServer server;
        const Reply reply
            = server.post("/api/v1/auth/login", {{"email", "ghost@example.org"}, {"password", "whatever password"}});
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.errorCode(), std::string("BAD_CREDENTIALS"));
    }

    void forgotPasswordAnswersAlikeAndResetEndsSessions()
    {
        TestServer server;
        const std::string token = server.signedInUser("reset@example.org");
        const Reply known = server.post("/api/v1/auth/forgot-password", {{"email", "reset@example.org"}});
        const Reply unknown = server.post("/api/v1/auth/forgot-password", {{"email", "nobody@example.org"}});
        QCOMPARE(known.status, 200);
        QCOMPARE(known.text, unknown.text);

        const std::string link = server.latestLinkToken("reset@example.org", "/reset");
        QVERIFY(!link.empty());
        httplib::Client client("127.0.0.1", server.server().port());
        const auto form = client.Get("/reset?token=" + link);
        QCOMPARE(form->status, 200);
        QVERIFY(form->body.find("<form") != std::string::npos);
        // The page holds the token: it must not leak through referrers or frames.
        QCOMPARE(form->get_header_value("Referrer-Policy"), std::string("no-referrer"));
        QVERIFY(form->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'") != std::string::npos);

        const httplib::Params mismatch{
            {"token", link}, {"password", "a brand new password"}, {"confirm", "another one!!"}};
        // Password and confirm differ, so the form is refused and the token remains usable for the
        // next post.
        QCOMPARE(client.Post("/reset", mismatch)->status, 400);
        const httplib::Params good{
            {"token", link}, {"password", "a brand new password"}, {"confirm", "a brand new password"}};
        QCOMPARE(client.Post("/reset", good)->status, 200);
        QCOMPARE(client.Post("/reset", good)->status, 400); // single use

        // A successful reset ends existing sessions, so the access token issued before it stops
        // working.
        QCOMPARE(server.get("/api/v1/me", token).errorCode(), std::string("TOKEN_INVALID"));
        // The old password no longer signs in; only the new one does.
        QCOMPARE(server.login("reset@example.org")["error"]["code"].get<std::string>(), std::string("BAD_CREDENTIALS"));
        QVERIFY(server.login("reset@example.org", "a brand new password")["data"].contains("accessToken"));
    }

    // A client that does not wait for anything: each request still sees what the answers before
    // it left for later, in their order.
    void workLeftAfterAnAnswerComesBeforeTheNextRequest()
    {
        TestServer server;
        httplib::Client client("127.0.0.1", server.server().port());
        // A parse failure or a missing answer gives an empty JSON value rather than throwing.
        const auto post = [&client](const std::string &path, const Json &body) {
            const auto answer = client.Post(path, body.dump(), "application/json");
            return answer ? Json::parse(answer->body, nullptr, false) : Json();
        };
        const Json first = {{"email", "quick@example.org"}, {"password", TestServer::kPassword}};
        post("/api/v1/auth/register", first);
        QCOMPARE(post("/api/v1/auth/login", first)["error"]["code"].get<std::string>(),
                 std::string("EMAIL_NOT_VERIFIED"));
        post("/api/v1/auth/forgot-password", {{"email", "quick@example.org"}});
        post("/api/v1/auth/register", {{"email", "quick@example.org"}, {"password", "a second password!"}});
        // Waits until the work the answers left for later has run, so every mail is sent before
        // the mails are counted.
        server.server().settle();

        const auto mails = server.mailsTo("quick@example.org");
        // Three mails: the first registration's link, the reset link, and the second
        // registration's link.
        QCOMPARE(mails.size(), size_t(3));
        QVERIFY(mails[1].find("/reset?token=") != std::string::npos);
        // The second registration found the first one's account and its link carries its password.
        QCOMPARE(server.openLink("/verify", server.latestLinkToken("quick@example.org", "/verify")), 200);
        QVERIFY(server.login("quick@example.org", "a second password!")["data"].contains("accessToken"));
    }

    void workLeftForLaterRunsInOrderPastFailures()
    {
        QTemporaryDir dir;
        Database db(dir.filePath("work.db").toStdString());
        std::vector<int> done;
        {
            // The lock is declared after the work, so it is released first; the destructor then
            // runs the waiting work with the mutex free.
            DeferredWork work(db);
            const std::lock_guard lock(db.mutex());
            work.post([&done] { done.push_back(1); });
            // The second job throws, yet the third still runs, so a failure does not block later
            // work or change its order.
            work.post([] { throw std::runtime_error("the outbox is full"); });
            work.post([&done] { done.push_back(3); });
        } // whatever still waits runs before the work goes away
        QCOMPARE(done, (std::vector<int>{1, 3}));
    }

    void resetLinkLastsOneHour()
    {
        TestServer server;
        server.registerConfirmed("hour@example.org");
        server.post("/api/v1/auth/forgot-password", {{"email", "hour@example.org"}});
        const std::string link = server.latestLinkToken("hour@example.org", "/reset");
        // 3601 seconds is one hour and one second, past the reset link's life.
        server.advance(3601);
        httplib::Client client("127.0.0.1", server.server().port());
        QCOMPARE(client.Get("/reset?token=" + link)->status, 400);
    }

    void refreshRotatesAndDetectsReuse()
    {
        TestServer server;
        server.registerConfirmed("rot@example.org");
        const Json first = server.login("rot@example.org")["data"];
        server.advance(901);
        QCOMPARE(server.get("/api/v1/me", first["accessToken"]).status, 401);

        // Refreshing hands out a new refresh token, and the new access token works.
        const Reply second = server.post("/api/v1/auth/refresh", {{"refreshToken", first["refreshToken"]}});
        QCOMPARE(second.status, 200);
        QVERIFY(second.data()["refreshToken"] != first["refreshToken"]);
        QCOMPARE(server.get("/api/v1/me", second.data()["accessToken"]).status, 200);

        // Using the old refresh token again counts as reuse: it is refused and the whole session
        // it belonged to ends.
        const Reply reused = server.post("/api/v1/auth/refresh", {{"refreshToken", first["refreshToken"]}});
        QCOMPARE(reused.status, 401);
        QCOMPARE(reused.errorCode(), std::string("TOKEN_INVALID"));
        // The whole session is over, including the tokens of the legitimate holder.
        QCOMPARE(server.get("/api/v1/me", second.data()["accessToken"]).status, 401);
        QCOMPARE(server.post("/api/v1/auth/refresh", {{"refreshToken", second.data()["refreshToken"]}}).status, 401);

        const std::string fresh = server.login("rot@example.org")["data"]["accessToken"];
        const Reply audit = server.get("/api/v1/me/audit", fresh);
        bool flagged = false;
        for (const auto &entry : audit.data())
            flagged = flagged || entry["event"] == "session.reuse_detected";
        QVERIFY(flagged);
    }

    void refreshTokenExpiresAfterThirtyDays()
    {
        TestServer server;
        server.registerConfirmed("old@example.org");
        const Json tokens = server.login("old@example.org")["data"];
        // 30 × 86400 + 1 = 2592001 seconds, one past thirty days.
        server.advance(30 * 86400 + 1);
        QCOMPARE(server.post("/api/v1/auth/refresh", {{"refreshToken", tokens["refreshToken"]}}).status, 401);
    }

    void logoutAndLogoutAll()
    {
        TestServer server;
        server.registerConfirmed("out@example.org");
        const Json a = server.login("out@example.org")["data"];
        const Json b = server.login("out@example.org")["data"];
        const Json c = server.login("out@example.org")["data"];
        // Logout ends only the session of the token it is sent with; session b still works
        // afterwards.
        QCOMPARE(server.post("/api/v1/auth/logout", Json::object(), a["accessToken"]).status, 200);
        QCOMPARE(server.get("/api/v1/me", a["accessToken"]).status, 401);
        QCOMPARE(server.get("/api/v1/me", b["accessToken"]).status, 200);
        // Logout-all ends every session of the user, including c's refresh token.
        QCOMPARE(server.post("/api/v1/auth/logout-all", Json::object(), b["accessToken"]).status, 200);
        QCOMPARE(server.get("/api/v1/me", b["accessToken"]).status, 401);
        QCOMPARE(server.get("/api/v1/me", c["accessToken"]).status, 401);
        QCOMPARE(server.post("/api/v1/auth/refresh", {{"refreshToken", c["refreshToken"]}}).status, 401);
    }

    void missingOrForeignTokenIsTokenInvalid()
    {
        TestServer server;
        const Reply none = server.get("/api/v1/me");
        QCOMPARE(none.status, 401);
        QCOMPARE(none.errorCode(), std::string("TOKEN_INVALID"));
        // A token the server never issued answers the same 401 as no token at all.
        QCOMPARE(server.get("/api/v1/me", "made-up-token").status, 401);
    }

    void rateLimitOnSignIn()
    {
        // Three requests are allowed per 60-second window; the fourth is refused with
        // RATE_LIMITED.
        TestServer server(RateLimit{3, 60});
        for (int i = 0; i < 3; ++i)
            QCOMPARE(server.post("/api/v1/auth/login", {{"email", "x@example.org"}, {"password", "whatever password"}})
                         .status,
                     401);
        const Reply limited
            = server.post("/api/v1/auth/login", {{"email", "x@example.org"}, {"password", "whatever password"}});
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.errorCode(), std::string("RATE_LIMITED"));
        // After 61 seconds the window has passed, and the unknown address answers 401 again rather
        // than 429.
        server.advance(61);
        QCOMPARE(
            server.post("/api/v1/auth/login", {{"email", "x@example.org"}, {"password", "whatever password"}}).status,
            401);
    }

    void releaseFileIsAbsentWithoutOption()
    {
        TestServer server;
        QCOMPARE(server.get("/downloads/latest.json").status, 404);
    }

    void releaseFileIsServedWhenGiven()
    {
        // The setup callback sets the release path and writes the file into the server's temporary
        // directory before the server uses it.
        TestServer server({1000, 60}, [](ServerOptions &options, const QTemporaryDir &dir) {
            options.releaseFile = dir.filePath("latest.json").toStdString();
            QFile file(dir.filePath("latest.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"version\":\"1.2.0\",\"build\":57}");
        });
        const Reply reply = server.get("/downloads/latest.json");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body["build"].get<int>(), 57);
    }

    void portInUseAndUnopenableDatabaseAreRefused()
    {
        TestServer first;
        QTemporaryDir dir;
        ServerOptions options;
        options.port = first.server().port();
        options.databasePath = dir.filePath("second.db").toStdString();
        options.quiet = true;
        // Shares the first server's port, so binding must throw; constructing it is expected to
        // succeed.
        Server second(options);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, second.bind());

        // A database in a directory that does not exist fails already when the server is
        // constructed.
        options.databasePath = dir.filePath("missing/dir/x.db").toStdString();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Server{options});
    }

    void commandLineOptions()
    {
        const auto parsed = parseOptions({"--listen", "127.0.0.1:9000", "--db", "x.db", "--outbox", "mail"});
        QVERIFY(parsed.options);
        QCOMPARE(parsed.options->port, 9000);
        // With no public address given, the URL is built from the host and port that were passed.
        QCOMPARE(parsed.options->effectivePublicUrl(9000), std::string("http://127.0.0.1:9000"));
        QVERIFY(parseOptions({"--db"}).isError);
        QVERIFY(parseOptions({"--listen", "nonsense", "--db", "x.db"}).isError);
        // Options without --db are an error.
        QVERIFY(parseOptions({"--listen", "127.0.0.1:8787"}).isError); // no database
        QVERIFY(parseOptions({"--db", "x.db", "--bogus"}).isError);
        // Without --listen the host is the loopback address.
        QCOMPARE(parseOptions({"--db", "x.db"}).options->host, std::string("127.0.0.1"));
    }
};

QTEST_GUILESS_MAIN(AuthTest)
#include "auth_test.moc"
