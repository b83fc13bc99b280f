/*
 * Drives the server's account-security endpoints over HTTP: two-factor setup and sign-in, recovery
 * codes, challenge limits, password and email changes, sessions, export and account deletion. Each
 * slot builds its own TestServer, signs a user in with signedInUser, then calls post, get and del
 * and reads status, errorCode and data from each Reply. mfaChallenge turns a password login into a
 * challenge string, which the slots pair with a code from totp or a recovery code. Most slots end
 * by fetching the user's audit list and checking the recorded events with hasEvent.
 * deletionLeavesNoRow also reads the database directly under its mutex.
 */
#include "test_server.h"

#include "database.h"

#include <QTest>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

bool hasEvent(const Json &audit, const std::string &event)
{
    // Linear scan that stops at the first matching entry; an empty list gives false.
    for (const auto &entry : audit)
        if (entry["event"] == event)
            return true;
    return false;
}

std::string mfaChallenge(TestServer &server, const std::string &email)
{
    const Json answer = server.login(email)["data"];
    // Only a login that reports mfaRequired yields its challenge. A login that returns tokens
    // directly, or one without a challenge field, gives an empty string, which the slots test with
    // empty().
    return answer.value("mfaRequired", false) ? answer.value("challenge", "") : "";
}

} // namespace

class SecurityTest : public QObject {
    Q_OBJECT

private slots:
    void twoFactorSetupNeedsThePassword()
    {
        TestServer server;
        const std::string token = server.signedInUser("mfa@example.org");
        // Setting up two-factor checks the password first: a wrong one is a 401 BAD_CREDENTIALS,
        // not a validation error.
        const Reply wrong = server.post("/api/v1/me/mfa/setup", {{"password", "not my password"}}, token);
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.errorCode(), std::string("BAD_CREDENTIALS"));
        const Reply setup = server.post("/api/v1/me/mfa/setup", {{"password", TestServer::kPassword}}, token);
        QCOMPARE(setup.status, 200);
        const std::string url = setup.data()["otpauthUrl"];
        // rfind at position 0 checks that the URL starts with the label, the account email and the
        // same secret returned beside it in the data; the issuer parameter may appear anywhere
        // after that.
        QVERIFY(url.rfind("otpauth://totp/Mirvo:mfa@example.org?secret=" + setup.data()["secret"].get<std::string>(), 0)
                == 0);
        QVERIFY(url.find("issuer=Mirvo") != std::string::npos);
        // A wrong first code is refused without signing the user out.
        const Reply bad = server.post("/api/v1/me/mfa/enable", {{"code", "000000"}}, token);
        QVERIFY(bad.status != 401);
        QCOMPARE(bad.errorCode(), std::string("MFA_INVALID"));
    }

    void signInWithCodeAndNoReplay()
    {
        TestServer server;
        const std::string token = server.signedInUser("two@example.org");
        const Json mfa = server.enableMfa(token);
        // enableMfa hands back the secret and a set of exactly ten recovery codes, and afterwards
        // /me reports mfaEnabled.
        QCOMPARE(mfa["recoveryCodes"].size(), size_t(10));
        QVERIFY(server.get("/api/v1/me", token).data()["mfaEnabled"] == true);

        server.advance(60);
        const std::string challenge = mfaChallenge(server, "two@example.org");
        QVERIFY(!challenge.empty());
        // A single current code is reused below to prove that one code signs in only once, even on
        // a fresh challenge.
        const std::string code = server.totp(mfa["secret"]);
        const Reply done = server.post("/api/v1/auth/mfa", {{"challenge", challenge}, {"code", code}});
        QCOMPARE(done.status, 200);
        QVERIFY(done.data()["accessToken"].is_string());

        // The same code again, on a fresh challenge, is refused.
        const std::string second = mfaChallenge(server, "two@example.org");
        const Reply replay = server.post("/api/v1/auth/mfa", {{"challenge", second}, {"code", code}});
        QCOMPARE(replay.status, 401);
        QCOMPARE(replay.errorCode(), std::string("MFA_INVALID"));
        // The used challenge is gone.
        QCOMPARE(server.post("/api/v1/auth/mfa", {{"challenge", challenge}, {"code", server.totp(mfa["secret"], 1)}})
                     .errorCode(),
                 std::string("CHALLENGE_INVALID"));
        // One step of drift is accepted.
        QCOMPARE(
            server.post("/api/v1/auth/mfa", {{"challenge", second}, {"code", server.totp(mfa["secret"], 1)}}).status,
            200);
    }

    void recoveryCodeWorksOnce()
    {
        TestServer server;
        const std::string token = server.signedInUser("rec@example.org");
        const Json mfa = server.enableMfa(token);
        // Index 3 is an arbitrary code from the ten. Each attempt logs in again for a fresh
        // challenge, so the second refusal comes from the recovery code being spent, not from a
        // reused challenge.
        const std::string code = mfa["recoveryCodes"][3];
        const Reply first
            = server.post("/api/v1/auth/mfa", {{"challenge", mfaChallenge(server, "rec@example.org")}, {"code", code}});
        QCOMPARE(first.status, 200);
        const Reply again
            = server.post("/api/v1/auth/mfa", {{"challenge", mfaChallenge(server, "rec@example.org")}, {"code", code}});
        QCOMPARE(again.errorCode(), std::string("MFA_INVALID"));
        // The audit is read with the access token from the recovery sign-in rather than the
        // original session.
        QVERIFY(hasEvent(server.get("/api/v1/me/audit", first.data()["accessToken"]).data(), "mfa.recovery_code_used"));
    }

    void challengeAllowsFiveTriesAndFiveMinutes()
    {
        TestServer server;
        const std::string token = server.signedInUser("tries@example.org");
        const Json mfa = server.enableMfa(token);
        server.advance(60);
        const std::string challenge = mfaChallenge(server, "tries@example.org");
        // Five wrong codes are each answered MFA_INVALID. The sixth attempt, even with the right
        // current code, gets CHALLENGE_INVALID because the challenge has run out of tries.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(server.post("/api/v1/auth/mfa", {{"challenge", challenge}, {"code", "123456"}}).errorCode(),
                     std::string("MFA_INVALID"));
        QCOMPARE(server.post("/api/v1/auth/mfa", {{"challenge", challenge}, {"code", server.totp(mfa["secret"])}})
                     .errorCode(),
                 std::string("CHALLENGE_INVALID"));

        // This challenge is taken before the clock moves. 5 * 60 + 1 is 301, one past five minutes
        // counted in seconds, so the correct current code is still refused.
        const std::string late = mfaChallenge(server, "tries@example.org");
        server.advance(5 * 60 + 1);
        QCOMPARE(
            server.post("/api/v1/auth/mfa", {{"challenge", late}, {"code", server.totp(mfa["secret"])}}).errorCode(),
            std::string("CHALLENGE_INVALID"));
    }

    void disableAndRegenerateNeedPasswordAndCode()
    {
        TestServer server;
        const std::string token = server.signedInUser("dis@example.org");
        const Json mfa = server.enableMfa(token);
        server.advance(60);

        // Re-authentication for disabling wants both factors. An empty code with the right
        // password is a 403, unlike the 401 of a wrong password, and a valid code with a wrong
        // password is still BAD_CREDENTIALS.
        const Reply noCode
            = server.post("/api/v1/me/mfa/disable", {{"password", TestServer::kPassword}, {"code", ""}}, token);
        QCOMPARE(noCode.status, 403);
        QCOMPARE(noCode.errorCode(), std::string("MFA_INVALID"));
        const Reply badPassword = server.post(
            "/api/v1/me/mfa/disable", {{"password", "wrong password"}, {"code", server.totp(mfa["secret"])}}, token);
        QCOMPARE(badPassword.errorCode(), std::string("BAD_CREDENTIALS"));

        // Regenerating needs the password and a current code, and returns ten new codes that
        // replace the old set.
        const Reply regenerated
            = server.post("/api/v1/me/mfa/recovery-codes",
                          {{"password", TestServer::kPassword}, {"code", server.totp(mfa["secret"])}}, token);
        QCOMPARE(regenerated.status, 200);
        QCOMPARE(regenerated.data()["recoveryCodes"].size(), size_t(10));
        // Old recovery codes stopped working.
        QCOMPARE(server
                     .post("/api/v1/auth/mfa",
                           {{"challenge", mfaChallenge(server, "dis@example.org")}, {"code", mfa["recoveryCodes"][0]}})
                     .errorCode(),
                 std::string("MFA_INVALID"));

        // A code from the regenerated set counts as the second factor. After disabling, login
        // returns an accessToken at once instead of a challenge.
        const Reply disabled = server.post(
            "/api/v1/me/mfa/disable",
            {{"password", TestServer::kPassword}, {"code", regenerated.data()["recoveryCodes"][0]}}, token);
        QCOMPARE(disabled.status, 200);
        QVERIFY(server.login("dis@example.org")["data"].contains("accessToken"));

        const Json audit = server.get("/api/v1/me/audit", token).data();
        // reauth.failed and reauth.mfa_failed come from the refused disable attempts above; the
        // other three come from the successful calls.
        for (const char *event :
             {"mfa.enabled", "mfa.disabled", "mfa.recovery_codes_regenerated", "reauth.failed", "reauth.mfa_failed"})
            QVERIFY2(hasEvent(audit, event), event);
    }

    void passwordChangeKeepsOnlyThisSession()
    {
        TestServer server;
        const std::string here = server.signedInUser("pw@example.org");
        // A second login for the same user creates a separate session, which is the one the
        // password change must end.
        const std::string elsewhere = server.login("pw@example.org")["data"]["accessToken"];
        const Reply wrong
            = server.post("/api/v1/me/password",
                          {{"currentPassword", "nope nope nope"}, {"newPassword", "another long password"}}, here);
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.errorCode(), std::string("BAD_CREDENTIALS"));
        const Reply shortOne = server.post(
            "/api/v1/me/password", {{"currentPassword", TestServer::kPassword}, {"newPassword", "short"}}, here);
        QCOMPARE(shortOne.errorCode(), std::string("VALIDATION"));
        const Reply changed
            = server.post("/api/v1/me/password",
                          {{"currentPassword", TestServer::kPassword}, {"newPassword", "another long password"}}, here);
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.data()["message"].get<std::string>(), std::string("Ο κωδικός άλλαξε."));
        // The session that made the change keeps working while the other one is ended, and only
        // the new password signs in afterwards.
        QCOMPARE(server.get("/api/v1/me", here).status, 200);
        QCOMPARE(server.get("/api/v1/me", elsewhere).status, 401);
        QVERIFY(server.login("pw@example.org", "another long password")["data"].contains("accessToken"));
    }

    void emailChangesOnlyWhenTheLinkIsOpened()
    {
        TestServer server;
        const std::string token = server.signedInUser("old@example.org");
        const Reply asked = server.post("/api/v1/me/email",
                                        {{"password", TestServer::kPassword}, {"newEmail", "new@example.org"}}, token);
        QCOMPARE(asked.status, 200);
        QVERIFY(asked.data()["message"].is_string());
        // The request alone changes nothing; the address stays old until the mailed link is
        // opened.
        QCOMPARE(server.get("/api/v1/me", token).data()["email"].get<std::string>(), std::string("old@example.org"));
        const std::string link = server.latestLinkToken("new@example.org", "/verify");
        QVERIFY(!link.empty());
        httplib::Client client("127.0.0.1", server.server().port());
        // The link is opened by a plain client with no Authorization header, so the token in the
        // link is enough on its own.
        QCOMPARE(client.Get("/verify?token=" + link)->status, 200);
        QCOMPARE(server.get("/api/v1/me", token).data()["email"].get<std::string>(), std::string("new@example.org"));
        QVERIFY(server.login("new@example.org")["data"].contains("accessToken"));
    }

    void sessionsListAndRevokeStayWithTheirUser()
    {
        TestServer server;
        const std::string anna = server.signedInUser("anna@example.org");
        const std::string annaPhone
            = server.login("anna@example.org", TestServer::kPassword, "Pixel")["data"]["accessToken"];
        const std::string bob = server.signedInUser("bob@example.org");

        const Json sessions = server.get("/api/v1/me/sessions", anna).data();
        QCOMPARE(sessions.size(), size_t(2));
        int current = 0;
        std::string phoneId;
        for (const auto &session : sessions) {
            QVERIFY(session["id"].is_string());
            QVERIFY(session["createdAt"].is_string());
            QVERIFY(session["lastSeenAt"].is_string());
            QCOMPARE(session["ip"].get<std::string>(), std::string("127.0.0.1"));
            // Exactly one of Anna's two sessions is current: the one whose token made the listing
            // request.
            current += session["current"] == true ? 1 : 0;
            if (session["deviceName"] == "Pixel")
                phoneId = session["id"];
        }
        QCOMPARE(current, 1);
        QVERIFY(!phoneId.empty());

        // Bob gets 404 for Anna's session rather than 403, and the session still works afterwards.
        // Only Anna's own request revokes it.
        QCOMPARE(server.del("/api/v1/me/sessions/" + phoneId, nullptr, bob).status, 404);
        QCOMPARE(server.get("/api/v1/me", annaPhone).status, 200);
        QCOMPARE(server.del("/api/v1/me/sessions/" + phoneId, nullptr, anna).status, 200);
        QCOMPARE(server.get("/api/v1/me", annaPhone).status, 401);
        QCOMPARE(server.get("/api/v1/me/sessions", anna).data().size(), size_t(1));

        const Json bobAudit = server.get("/api/v1/me/audit", bob).data();
        // Bob's refused attempt records no session.revoked in his audit, and his own single
        // session is untouched.
        QVERIFY(!hasEvent(bobAudit, "session.revoked"));
        QVERIFY(hasEvent(server.get("/api/v1/me/audit", anna).data(), "session.revoked"));
        QCOMPARE(server.get("/api/v1/me/sessions", bob).data().size(), size_t(1));
    }

    void exportHoldsNoSecret()
    {
        TestServer server;
        const std::string token = server.signedInUser("exp@example.org");
        const Json mfa = server.enableMfa(token);
        const Reply exported = server.get("/api/v1/me/export", token);
        QCOMPARE(exported.status, 200);
        const Json &data = exported.data();
        QCOMPARE(data["user"]["email"].get<std::string>(), std::string("exp@example.org"));
        for (const char *key :
             {"accounts", "categories", "budgets", "transactions", "subscriptions", "sessions", "audit"})
            QVERIFY2(data[key].is_array(), key);
        // "$argon2id" is the prefix of argon2id hashes in their usual string form, so finding it
        // would mean a password hash leaked into the export.
        QVERIFY(exported.text.find("$argon2id") == std::string::npos);
        QVERIFY(exported.text.find(mfa["secret"].get<std::string>()) == std::string::npos);
        QVERIFY(exported.text.find(token) == std::string::npos);
        for (const auto &code : mfa["recoveryCodes"])
            QVERIFY(exported.text.find(code.get<std::string>()) == std::string::npos);
        QVERIFY(hasEvent(server.get("/api/v1/me/audit", token).data(), "data.exported"));
    }

    void deletionLeavesNoRow()
    {
        TestServer server;
        const std::string token = server.signedInUser("gone@example.org");
        const std::string other = server.signedInUser("stays@example.org");
        const std::string userId = server.get("/api/v1/me", token).data()["id"];
        // An account row and two-factor are added first, so deletion has data to remove and must
        // ask for a code.
        server.post("/api/v1/accounts",
                    {{"name", "Τράπεζα"},
                     {"kind", "bank"},
                     {"openingBalanceCents", 1000},
                     {"openingBalanceDate", "2026-01-01"}},
                    token);
        server.enableMfa(token);
        server.advance(60);

        // The confirmation must match exactly: the lowercase word is a VALIDATION error. The
        // uppercase one with the right password but no code fails on MFA_INVALID, and with a wrong
        // password on BAD_CREDENTIALS.
        QCOMPARE(
            server.del("/api/v1/me", {{"password", TestServer::kPassword}, {"confirm", "διαγραφη"}}, token).errorCode(),
            std::string("VALIDATION"));
        QCOMPARE(
            server.del("/api/v1/me", {{"password", TestServer::kPassword}, {"confirm", "ΔΙΑΓΡΑΦΗ"}}, token).errorCode(),
            std::string("MFA_INVALID"));
        QCOMPARE(server.del("/api/v1/me", {{"password", "wrong password"}, {"confirm", "ΔΙΑΓΡΑΦΗ"}}, token).errorCode(),
                 std::string("BAD_CREDENTIALS"));

        std::string mfaSecret;
        {
            // The secret is read from the users table because the enableMfa result was not kept.
            // The lock lives only inside this block, so it is released before the next request
            // reaches the server.
            const std::lock_guard lock(server.server().database().mutex());
            auto row
                = server.server().database().query("SELECT mfa_secret FROM users WHERE id = ?", std::stoll(userId));
            row.step();
            mfaSecret = row.text(0);
        }
        const Reply deleted = server.del(
            "/api/v1/me",
            {{"password", TestServer::kPassword}, {"confirm", "ΔΙΑΓΡΑΦΗ"}, {"code", server.totp(mfaSecret)}}, token);
        QCOMPARE(deleted.status, 200);
        // Each of the eleven user-owned tables must hold no row for the deleted id.
        for (const char *table : {"sessions", "refresh_tokens", "email_tokens", "mfa_challenges", "recovery_codes",
                                  "audit", "accounts", "categories", "budgets", "subscriptions", "transactions"})
            QVERIFY2(server.countRows(table, std::stoll(userId)) == 0, table);
        QCOMPARE(server.get("/api/v1/me", token).status, 401);
        QCOMPARE(server.get("/api/v1/me", other).status, 200);
        // The other user's categories still exist, so deletion removed only rows of the one user.
        QVERIFY(
            server.countRows("categories", std::stoll(server.get("/api/v1/me", other).data()["id"].get<std::string>()))
            > 0);
    }
};

QTEST_GUILESS_MAIN(SecurityTest)
#include "security_test.moc"
