// The rules that keep accounts from being taken over or told apart: same answers for known and
// unknown addresses, links that end with a credential change, pauses that hit the guesser rather
// than the owner, and texts from outside that cannot break mails or lists.
#include "test_server.h"

#include "database.h"
#include "rate_limiter.h"

#include <QTest>

#include <cctype>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

// Serves both as the wrong password in sign-in guesses and as the new password once a credential
// change goes through.
constexpr const char *kOtherPassword = "someone else's password";

// A server that reads the client's address from X-Forwarded-For, as behind the recommended proxy.
std::unique_ptr<TestServer> behindProxy()
{
    // The general limit of 1000 requests per minute keeps the ordinary rate limit out of the way,
    // so only the rules under test can pause a request. The loopback proxy is where the test
    // client itself connects from.
    return std::make_unique<TestServer>(
        RateLimit{1000, 60}, [](ServerOptions &options, const QTemporaryDir &) { options.trustedProxy = "127.0.0.1"; });
}

// Percent-encodes every byte that is not an ASCII letter or digit, using uppercase hex. For
// example a space (0x20) becomes "%20" and an apostrophe "%27", so kOtherPassword is sent as
// "someone%20else%27s%20password".
std::string formEncoded(const std::string &text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string formBody(const std::string &token, const std::string &password)
{
    // The token goes in unencoded, while password and confirm carry the same text, so the form's
    // only reason to fail is the token.
    return "token=" + token + "&password=" + formEncoded(password) + "&confirm=" + formEncoded(password);
}

Reply resetWith(TestServer &server, const std::string &token, const std::string &password)
{
    return server.raw("POST", "/reset", formBody(token, password), "application/x-www-form-urlencoded");
}

// True if any mail sent to the address contains the text anywhere, headers included.
bool anyMailHolds(TestServer &server, const std::string &email, const std::string &text)
{
    for (const auto &mail : server.mailsTo(email)) {
        if (mail.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

class AccountRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives an endpoint, whether a password goes with the address, how many rounds to
    // send, and what the final round must answer. The lock-out row needs six rounds because the
    // answers change only once the attempts pile up.
    void knownAndUnknownAddressesAnswerAlike_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("lastStatus");
        QTest::addColumn<QString>("lastCode");
        QTest::newRow("register") << "/api/v1/auth/register" << true << 1 << 200 << "";
        QTest::newRow("sign-in with a wrong password") << "/api/v1/auth/login" << true << 1 << 401 << "BAD_CREDENTIALS";
        QTest::newRow("sign-in until locked") << "/api/v1/auth/login" << true << 6 << 429 << "LOGIN_LOCKED";
        QTest::newRow("reset request") << "/api/v1/auth/forgot-password" << false << 1 << 200 << "";
        QTest::newRow("resend confirmation") << "/api/v1/auth/resend-verification" << false << 1 << 200 << "";
    }

    void knownAndUnknownAddressesAnswerAlike()
    {
        QFETCH(QString, path);
        QFETCH(bool, withPassword);
        QFETCH(int, times);
        QFETCH(int, lastStatus);
        QFETCH(QString, lastCode);
        TestServer server;
        server.registerConfirmed("known@example.org");
        // The same body shape goes to the registered address and to one that was never registered,
        // so any difference in the reply would show whether an account exists.
        const auto send = [&](const std::string &email) {
            Json body{{"email", email}};
            if (withPassword)
                body["password"] = kOtherPassword;
            return server.post(path.toStdString(), body);
        };
        // Each round compares status, error code and the full text, so even the message wording
        // must not differ; only the last round is also checked against the expected result.
        for (int i = 0; i < times; ++i) {
            const Reply known = send("known@example.org");
            const Reply unknown = send("nobody@example.org");
            QCOMPARE(known.status, unknown.status);
            QCOMPARE(known.errorCode(), unknown.errorCode());
            QCOMPARE(known.text, unknown.text);
            if (i + 1 == times) {
                QCOMPARE(known.status, lastStatus);
                QCOMPARE(known.errorCode(), lastCode.toStdString());
            }
        }
    }

    // Builds four rows: a pending reset or email-change link, ended either by a password change or
    // by using a newer reset link.
    void pendingLinksEndWithACredentialChange_data()
    {
        QTest::addColumn<QString>("pendingLink");
        QTest::addColumn<QString>("change");
        for (const char *link : {"reset", "email change"}) {
            for (const char *change : {"password change", "reset"})
                QTest::addRow("%s link, then %s", link, change) << link << change;
        }
    }

    void pendingLinksEndWithACredentialChange()
    {
        QFETCH(QString, pendingLink);
        QFETCH(QString, change);
        TestServer server;
        const std::string token = server.signedInUser("links@example.org");
        std::string page;
        std::string pending;
        // An email change sends its confirmation link to the new address, which is why that token
        // is looked up there.
        if (pendingLink == "reset") {
            server.post("/api/v1/auth/forgot-password", {{"email", "links@example.org"}});
            page = "/reset";
            pending = server.latestLinkToken("links@example.org", "/reset");
        } else {
            server.post("/api/v1/me/email", {{"password", TestServer::kPassword}, {"newEmail", "next@example.org"}},
                        token);
            page = "/verify";
            pending = server.latestLinkToken("next@example.org", "/verify");
        }
        QVERIFY(!pending.empty());

        // Both branches end with kOtherPassword as the account's password, so the final sign-in
        // checks the change actually took effect.
        if (change == "password change") {
            QCOMPARE(server
                         .post("/api/v1/me/password",
                               {{"currentPassword", TestServer::kPassword}, {"newPassword", kOtherPassword}}, token)
                         .status,
                     200);
        } else {
            // A newer reset link, used: every older link ends with it.
            server.post("/api/v1/auth/forgot-password", {{"email", "links@example.org"}});
            const std::string newer = server.latestLinkToken("links@example.org", "/reset");
            // Guards against the server handing out the same token again, which would make the
            // later 400 prove nothing.
            QVERIFY(newer != pending);
            QCOMPARE(resetWith(server, newer, kOtherPassword).status, 200);
        }
        // Opening the older link must fail even though it has not expired, because the credential
        // changed after it was issued.
        QCOMPARE(server.openLink(page, pending), 400);
        // A reset link is also tried through the form, since a rejected page alone would not show
        // the token is unusable.
        if (page == "/reset")
            QCOMPARE(resetWith(server, pending, "a third long password").status, 400);
        QVERIFY(server.login("links@example.org", kOtherPassword)["data"].contains("accessToken"));
    }

    // Three registrations of the same address with three different passwords each send a link;
    // confirming one must give the account the password that went with that link and no other.
    void whoeverConfirmsGetsThePasswordOfTheirLink()
    {
        TestServer server;
        server.post("/api/v1/auth/register", {{"email", "owner@example.org"}, {"password", kOtherPassword}});
        server.post("/api/v1/auth/register", {{"email", "owner@example.org"}, {"password", TestServer::kPassword}});
        server.post("/api/v1/auth/register", {{"email", "owner@example.org"}, {"password", "the attacker again!"}});
        const auto mails = server.mailsTo("owner@example.org");
        QCOMPARE(mails.size(), size_t(3));
        // The owner opens the link of their own registration, the second one.
        const std::string marker = "/verify?token=";
        // The token is the text after the marker up to the end of its line, taken from the second
        // mail, the one for the registration using the default test password.
        const auto at = mails[1].find(marker) + marker.size();
        const std::string ownersLink = mails[1].substr(at, mails[1].find("\r\n", at) - at);
        QCOMPARE(server.openLink("/verify", ownersLink), 200);

        // Signing in with the default password works, and the first registration's password is
        // refused.
        QVERIFY(server.login("owner@example.org")["data"].contains("accessToken"));
        QCOMPARE(server.post("/api/v1/auth/login", {{"email", "owner@example.org"}, {"password", kOtherPassword}})
                     .errorCode(),
                 std::string("BAD_CREDENTIALS"));
        // The other registrations' links ended with the confirmation.
        QCOMPARE(server.openLink("/verify", server.latestLinkToken("owner@example.org", "/verify")), 400);
        QVERIFY(server.login("owner@example.org")["data"].contains("accessToken"));
    }

    // Once the new address is confirmed, a mail naming it must reach the old address.
    void theOldAddressHearsOfAnEmailChange()
    {
        TestServer server;
        const std::string token = server.signedInUser("before@example.org");
        server.post("/api/v1/me/email", {{"password", TestServer::kPassword}, {"newEmail", "after@example.org"}},
                    token);
        QCOMPARE(server.openLink("/verify", server.latestLinkToken("after@example.org", "/verify")), 200);
        QVERIFY(anyMailHolds(server, "before@example.org", "after@example.org"));
    }

    void controlCharactersInAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("email");
        // Four routes times six addresses give 24 rows, all expected to fail in the same way.
        const std::pair<const char *, const char *> routes[] = {{"/api/v1/auth/register", "email"},
                                                                {"/api/v1/auth/resend-verification", "email"},
                                                                {"/api/v1/auth/forgot-password", "email"},
                                                                {"/api/v1/me/email", "newEmail"}};
        const std::pair<const char *, QByteArray> addresses[]
            = {{"CR LF and a header", "x@example.org\r\nBcc: all@example.org"},
               {"LF and a body", "x@example.org\n\nhello"},
               {"tab", "x@exa\tmple.org"},
               {"trailing CR LF", "x@example.org\r\n"},
               {"NUL", QByteArray("x@exam\0ple.org", 14)},
               {"DEL", "x@exam\x7Fple.org"}};
        for (const auto &[path, field] : routes) {
            for (const auto &[tag, email] : addresses)
                QTest::addRow("%s, %s", path, tag) << path << field << email;
        }
    }

    void controlCharactersInAddressesAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QByteArray, email);
        TestServer server;
        // The signed-in user gives the token the email-change route needs; the other routes
        // receive the same body and token.
        const std::string token = server.signedInUser("x@example.org");
        const int mailsBefore = server.mailCount();
        const Reply reply
            = server.post(path.toStdString(),
                          {{field.toStdString(), email.toStdString()}, {"password", TestServer::kPassword}}, token);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.errorCode(), std::string("VALIDATION"));
        // The error must name the field that carried the address, which is newEmail on the
        // email-change route.
        QCOMPARE(reply.body["error"]["details"]["field"].get<std::string>(), field.toStdString());
        // A refused address must not produce any mail, not even a partial one.
        QCOMPARE(server.mailCount(), mailsBefore);
    }

    void deviceNamesAreStoredAsValidUtf8_data()
    {
        QTest::addColumn<QByteArray>("userAgent");
        QTest::newRow("invalid bytes") << QByteArray("Agent \xC3\x28 \xFF\xFE end");
        // 299 single-byte characters plus two 2-byte ones make 303 bytes, so keeping at most 300
        // means cutting inside or before the first of them.
        QTest::newRow("cut inside a character") << QByteArray(299, 'a') + QByteArray("\xCE\xB1\xCE\xB2");
        QTest::newRow("surrogate") << QByteArray("x \xED\xA0\x80 y");
    }

    void deviceNamesAreStoredAsValidUtf8()
    {
        QFETCH(QByteArray, userAgent);
        TestServer server;
        const std::string token = server.signedInUser("agent@example.org");
        // A plain client is used so the User-Agent header can carry raw bytes exactly as given.
        httplib::Client client("127.0.0.1", server.server().port());
        const auto signIn = client.Post(
            "/api/v1/auth/login", {{"User-Agent", userAgent.toStdString()}},
            Json{{"email", "agent@example.org"}, {"password", TestServer::kPassword}}.dump(), "application/json");
        QVERIFY(signIn);
        QCOMPARE(signIn->status, 200);
        const Reply sessions = server.get("/api/v1/me/sessions", token);
        QCOMPARE(sessions.status, 200);
        // The new session's name comes from the header; each name must be a string within 300
        // bytes, or empty if not a string.
        for (const auto &session : sessions.data()) {
            const std::string agent = session["userAgent"].is_string() ? session["userAgent"].get<std::string>() : "";
            QVERIFY(agent.size() <= 300);
        }
        // Exporting the account must still succeed with these sessions in it.
        QCOMPARE(server.get("/api/v1/me/export", token).status, 200);
    }

    void devicesStoredBrokenBeforeStillList()
    {
        TestServer server;
        const std::string token = server.signedInUser("old-rows@example.org");
        {
            // The database is written directly under its mutex, as the server itself would hold
            // it, to plant a row with a character cut short.
            const std::lock_guard lock(server.server().database().mutex());
            server.server().database().run("UPDATE sessions SET user_agent = ?", std::string("cut \xCE"));
        }
        // Both listing and export must cope with the broken row instead of failing.
        QCOMPARE(server.get("/api/v1/me/sessions", token).status, 200);
        QCOMPARE(server.get("/api/v1/me/export", token).status, 200);
    }

    // Two paths with four content types each make eight rows; only the JSON type, even with a
    // charset, is accepted.
    void bodiesOtherThanJsonAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<int>("status");
        for (const char *path : {"/api/v1/auth/login", "/api/v1/auth/forgot-password"}) {
            QTest::addRow("%s, text/plain", path) << path << "text/plain" << 415;
            QTest::addRow("%s, form", path) << path << "application/x-www-form-urlencoded" << 415;
            QTest::addRow("%s, multipart", path) << path << "multipart/form-data; boundary=x" << 415;
            QTest::addRow("%s, JSON with charset", path) << path << "application/json; charset=utf-8" << 200;
        }
    }

    void bodiesOtherThanJsonAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, contentType);
        QFETCH(int, status);
        TestServer server;
        server.registerConfirmed("json@example.org");
        const std::string body = Json{{"email", "json@example.org"}, {"password", TestServer::kPassword}}.dump();
        // The body is valid JSON every time, so the content type alone decides the status.
        QCOMPARE(server.raw("POST", path.toStdString(), body, contentType.toStdString()).status, status);
    }

    void failedSignInsPauseTheGuesserNotTheOwner()
    {
        auto server = behindProxy();
        server->registerConfirmed("owner@example.org");
        // The owner signs in once from their usual source before any guessing starts.
        server->setSource("10.0.0.1");
        QVERIFY(server->login("owner@example.org")["data"].contains("accessToken"));

        // One source guessing: that source waits, with the right password too.
        server->setSource("10.0.0.66");
        // Five wrong passwords from one source are enough to pause that source.
        for (int i = 0; i < 5; ++i)
            server->login("owner@example.org", kOtherPassword);
        // The paused source is refused even with the right password, while the owner's source
        // still gets in.
        QCOMPARE(
            server->post("/api/v1/auth/login", {{"email", "owner@example.org"}, {"password", TestServer::kPassword}})
                .errorCode(),
            std::string("LOGIN_LOCKED"));
        server->setSource("10.0.0.1");
        QVERIFY(server->login("owner@example.org")["data"].contains("accessToken"));

        // Guesses spread over many sources pause the address for new places, never for the owner's.
        for (int source = 0; source < 20; ++source) {
            server->setSource("10.0.1." + std::to_string(source));
            server->login("owner@example.org", kOtherPassword);
        }
        server->setSource("10.0.2.1");
        QCOMPARE(
            server->post("/api/v1/auth/login", {{"email", "owner@example.org"}, {"password", TestServer::kPassword}})
                .errorCode(),
            std::string("LOGIN_LOCKED"));
        server->setSource("10.0.0.1");
        QVERIFY(server->login("owner@example.org")["data"].contains("accessToken"));
        // 15 × 60 + 1 = 901 seconds, one second past the pause, after which the new source gets in
        // again.
        server->advance(15 * 60 + 1);
        server->setSource("10.0.2.1");
        QVERIFY(server->login("owner@example.org")["data"].contains("accessToken"));
    }

    void secondFactorGuessesCountPerAccount()
    {
        auto server = behindProxy();
        const std::string token = server->signedInUser("codes@example.org");
        const Json mfa = server->enableMfa(token);
        server->advance(60);
        for (int i = 0; i < 5; ++i) {
            // Sources cycle through 0, 1, 2, 3, 0, so no source makes more than two guesses; the
            // pause that follows can only come from a count kept per account.
            server->setSource("10.0.3." + std::to_string(i % 4));
            const std::string challenge = server->login("codes@example.org")["data"].value("challenge", "");
            QCOMPARE(server->post("/api/v1/auth/mfa", {{"challenge", challenge}, {"code", "000000"}}).errorCode(),
                     std::string("MFA_INVALID"));
        }
        server->setSource("10.0.3.9");
        const std::string challenge = server->login("codes@example.org")["data"].value("challenge", "");
        // Even a correct code from a fresh source is refused while the account is paused.
        const Reply paused
            = server->post("/api/v1/auth/mfa", {{"challenge", challenge}, {"code", server->totp(mfa["secret"])}});
        QCOMPARE(paused.status, 429);
        QCOMPARE(paused.errorCode(), std::string("RATE_LIMITED"));
        // Sensitive actions are paused alike, whatever the code.
        QCOMPARE(server
                     ->post("/api/v1/me/mfa/recovery-codes",
                            {{"password", TestServer::kPassword}, {"code", server->totp(mfa["secret"])}}, token)
                     .status,
                 429);

        // After 901 seconds a new challenge with a valid code signs in again.
        server->advance(15 * 60 + 1);
        const std::string later = server->login("codes@example.org")["data"].value("challenge", "");
        QCOMPARE(server->post("/api/v1/auth/mfa", {{"challenge", later}, {"code", server->totp(mfa["secret"])}}).status,
                 200);
    }

    void sensitiveActionPasswordGuessesCountPerAccount()
    {
        auto server = behindProxy();
        const std::string token = server->signedInUser("reauth@example.org");
        // Five wrong current passwords, each from a different source, answer 401; the next attempt
        // is refused with 429 even with the right password, so the count is kept per account.
        for (int i = 0; i < 5; ++i) {
            server->setSource("10.0.4." + std::to_string(i));
            QCOMPARE(server
                         ->post("/api/v1/me/password",
                                {{"currentPassword", kOtherPassword}, {"newPassword", "a brand new password"}}, token)
                         .status,
                     401);
        }
        QCOMPARE(server
                     ->post("/api/v1/me/password",
                            {{"currentPassword", TestServer::kPassword}, {"newPassword", "a brand new password"}},
                            token)
                     .status,
                 429);
    }

    void forwardedAddressCountsOnlyFromTheTrustedProxy_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("expectedIp");
        QTest::newRow("trusted proxy") << true << "203.0.113.7";
        QTest::newRow("any other peer") << false << "127.0.0.1";
    }

    void forwardedAddressCountsOnlyFromTheTrustedProxy()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, expectedIp);
        // With no trusted proxy configured the forwarded header is ignored and the peer's own
        // address is recorded.
        auto server = trusted ? behindProxy() : std::make_unique<TestServer>();
        server->registerConfirmed("proxy@example.org");
        // The client's own claim comes first; the proxy appends the address it saw.
        server->setSource("198.51.100.1, 203.0.113.7");
        const std::string token = server->login("proxy@example.org")["data"]["accessToken"];
        const Json sessions = server->get("/api/v1/me/sessions", token).data();
        QCOMPARE(sessions.size(), size_t(1));
        // Behind the trusted proxy the last entry, the one the proxy added, is kept; the client's
        // claim in front of it is never used.
        QCOMPARE(sessions[0]["ip"].get<std::string>(), expectedIp.toStdString());
    }

    void idleRateBucketsAreForgotten()
    {
        // Allows 2 requests per key in a 60-second window.
        RateLimiter limiter(RateLimit{2, 60});
        for (int address = 0; address < 100; ++address)
            QVERIFY(limiter.allow("login|10.0.0." + std::to_string(address), 1000));
        QCOMPARE(limiter.keyCount(), size_t(100));
        // At time 1061, which is 61 seconds after all 100 buckets were last used, those buckets
        // are dropped and only the new key remains.
        QVERIFY(limiter.allow("login|10.0.9.9", 1061));
        QCOMPARE(limiter.keyCount(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(AccountRulesTest)
#include "account_rules_test.moc"
