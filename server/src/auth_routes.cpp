// Sign-in, registration and the e-mail flows that need no token.
#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "failures.h"
#include "mail_links.h"
#include "router.h"
#include "second_factor.h"
#include "sessions.h"
#include "users.h"

namespace mirvo::server {

namespace {

// A login challenge lives five minutes and accepts five wrong codes; the checks in completeMfa
// reject it at either limit.
constexpr std::int64_t kChallengeSeconds = 5 * 60;
constexpr int kMaxChallengeAttempts = 5;
// One source that keeps failing for one address waits 15 minutes; the owner elsewhere does not.
constexpr FailurePolicy kSourcePolicy{5, 15 * 60, 15 * 60};
// Failures from everywhere together pause the address, except for the places its owner has
// signed in from before, so that an attacker who spreads guesses cannot keep the owner out.
constexpr FailurePolicy kAddressPolicy{20, 15 * 60, 15 * 60};
// Counts wrong second-factor codes per account, across all of its challenges.
constexpr FailurePolicy kSecondFactorPolicy{5, 15 * 60, 15 * 60};

// Gives the same answer for an unknown address and a wrong password, so it does not reveal which
// addresses are registered.
ApiError badCredentials()
{
    return ApiError(401, "BAD_CREDENTIALS", "Λάθος email ή κωδικός.");
}

ApiError loginLocked()
{
    return ApiError(429, "LOGIN_LOCKED", "Πολλές αποτυχημένες προσπάθειες. Δοκίμασε ξανά σε 15 λεπτά.");
}

ApiError challengeInvalid()
{
    return ApiError(401, "CHALLENGE_INVALID", "Η σύνδεση έληξε. Συνδέσου ξανά.");
}

// What an unknown address is checked against: the same hashing time as a real password.
const std::string &decoyHash(const PasswordCost &cost)
{
    // Hashed once, on first use, from a random token, so any typed password fails against it after
    // the same work as a real check.
    static const std::string decoy = hashPassword(randomToken(), cost);
    return decoy;
}

// The per-source pause applies to everyone; the address-wide pause is skipped when the known owner
// has signed in from this IP before.
bool signInPaused(Call &call, const std::string &email, const std::optional<UserRow> &user)
{
    if (pauseLeft(call.db, signInKey(email, call.ip), call.now) > 0)
        return true;
    const bool ownersPlace = user && hasSignedInFrom(call.db, user->id, call.ip);
    return !ownersPlace && pauseLeft(call.db, signInKey(email), call.now) > 0;
}

void recordFailedLogin(Call &call, const std::string &email, const std::optional<UserRow> &user)
{
    // Both counters advance for unknown addresses too, so locking behaves the same whether or not
    // the address exists; audit events need a real user row.
    const bool sourcePaused = recordFailure(call.db, signInKey(email, call.ip), kSourcePolicy, call.now);
    const bool addressPaused = recordFailure(call.db, signInKey(email), kAddressPolicy, call.now);
    if (!user)
        return;
    // login.locked is added only when either recordFailure call reports a pause.
    recordEvent(call.db, user->id, "login.failed", call.ip, call.now);
    if (sourcePaused || addressPaused)
        recordEvent(call.db, user->id, "login.locked", call.ip, call.now);
}

DeviceInfo deviceOf(Call &call, const Json &body)
{
    // The device name is optional and trimmed; the user agent goes through validUtf8 with a
    // 300-byte bound.
    constexpr size_t kMaxUserAgentBytes = 300;
    std::string deviceName = trimmed(optionalText(body, "deviceName", 100).value_or(""));
    return {deviceName, call.ip, validUtf8(call.userAgent(), kMaxUserAgentBytes)};
}

Json login(Call &call)
{
    const Json &body = call.body();
    const std::string email = readEmail(body, "email");
    const std::string password = readPassword(body, "password");
    const DeviceInfo device = deviceOf(call, body);
    const auto user = findUserByEmail(call.db, email);
    // The pause is checked before any hashing, so a paused address answers without the password
    // cost.
    if (signInPaused(call, email, user))
        throw loginLocked();
    // Unknown addresses are checked against the decoy, so their answer takes as long as a real
    // one.
    const std::string hash = user ? user->passwordHash : decoyHash(call.services.options.passwordCost);
    const bool passwordMatches = call.outsideLock([&] { return verifyPassword(hash, password); });
    if (!user || !passwordMatches) {
        recordFailedLogin(call, email, user);
        throw badCredentials();
    }
    // Only this source starts afresh: the owner signing in must not wipe a stranger's count.
    clearFailures(call.db, signInKey(email, call.ip));
    // Checked only after the password matched, so only someone who knows the password learns that
    // the address is unverified.
    if (!user->verified) {
        recordEvent(call.db, user->id, "login.unverified", call.ip, call.now);
        throw ApiError(403, "EMAIL_NOT_VERIFIED", "Επιβεβαίωσε πρώτα το email σου.");
    }
    if (user->mfaEnabled) {
        // Only the challenge's hash is stored; the plain token goes to the client once, and the
        // device details kept here are reused when the session opens.
        const std::string challenge = randomToken();
        call.db.run("INSERT INTO mfa_challenges(token_hash, user_id, device_name, ip, user_agent, expires_at) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    tokenHash(challenge), user->id, device.deviceName, device.ip, device.userAgent,
                    call.now + kChallengeSeconds);
        recordEvent(call.db, user->id, "login.mfa_pending", call.ip, call.now);
        // No tokens yet: the client must send this challenge with a code to the mfa route.
        return Json{{"mfaRequired", true}, {"challenge", challenge}};
    }
    recordEvent(call.db, user->id, "login", call.ip, call.now);
    return openSession(call.db, user->id, device, call.now);
}

Json completeMfa(Call &call)
{
    const Json &body = call.body();
    const std::string challenge = requiredText(body, "challenge", 200);
    const std::string code = requiredText(body, "code", 50);
    const std::string hash = tokenHash(challenge);
    auto row = call.db.query("SELECT user_id, device_name, user_agent, expires_at, attempts, used_at "
                             "FROM mfa_challenges WHERE token_hash = ?",
                             hash);
    // Rejects a missing, expired, exhausted or already used challenge; for example, one created at
    // 1000 expires at 1300 and fails from 1300 on.
    if (!row.step() || row.integer(3) <= call.now || row.integer(4) >= kMaxChallengeAttempts || !row.isNull(5))
        throw challengeInvalid();
    const std::int64_t userId = row.integer(0);
    // Name and user agent come from the login; the address is this call's.
    const DeviceInfo device{row.text(1), call.ip, row.text(2)};
    // New challenges cost nothing to whoever knows the password: the tries of the account count.
    if (pauseLeft(call.db, secondFactorKey(userId), call.now) > 0)
        throw rateLimited();
    const FactorOutcome outcome = checkSecondFactor(call.db, userId, code, call.now);
    if (outcome == FactorOutcome::Invalid) {
        // A wrong code counts against both this challenge and the account-wide key.
        call.db.run("UPDATE mfa_challenges SET attempts = attempts + 1 WHERE token_hash = ?", hash);
        recordFailure(call.db, secondFactorKey(userId), kSecondFactorPolicy, call.now);
        recordEvent(call.db, userId, "mfa.failed", call.ip, call.now);
        throw ApiError(401, "MFA_INVALID", "Λάθος κωδικός 2FA.");
    }
    // Marked used before the session opens, so the used_at check refuses the same challenge a
    // second time.
    call.db.run("UPDATE mfa_challenges SET used_at = ? WHERE token_hash = ?", call.now, hash);
    if (outcome == FactorOutcome::RecoveryCode)
        recordEvent(call.db, userId, "mfa.recovery_code_used", call.ip, call.now);
    recordEvent(call.db, userId, "login", call.ip, call.now);
    return openSession(call.db, userId, device, call.now);
}

// Runs after the answer: a verified address gets a notice mail, a pending one gets the new hash
// and a fresh link, and an unknown one becomes a new unverified user.
void registerAddress(Call &call, const std::string &email, const std::string &hash)
{
    const auto existing = findUserByEmail(call.db, email);
    if (existing && existing->verified) {
        sendAlreadyRegisteredMail(call, email);
        return;
    }
    if (existing) {
        // A resent link confirms with the newest password; each registration's own link with its own.
        call.db.run("UPDATE users SET password_hash = ? WHERE id = ?", hash, existing->id);
        sendVerificationMail(call, existing->id, email, hash);
        return;
    }
    const std::int64_t userId = createUser(call.db, email, hash, call.now, false);
    recordEvent(call.db, userId, "register", call.ip, call.now);
    sendVerificationMail(call, userId, email, hash);
}

// Every address costs one password hash before the answer, and whatever depends on the address
// (rows, mail) is done after it, so that neither the answer nor its time tells who is registered.
Json registerUser(Call &call)
{
    const Json &body = call.body();
    const std::string email = readEmail(body, "email");
    const std::string password = readNewPassword(body, "password");
    const PasswordCost cost = call.services.options.passwordCost;
    // The hash is computed for every request, registered address or not, before the answer goes
    // out.
    const std::string hash = call.outsideLock([&] { return hashPassword(password, cost); });
    // Email and hash are captured by value because the callback runs after this handler has
    // returned.
    call.afterAnswer([email, hash](Call &later) { registerAddress(later, email, hash); });
    return Json{{"message", "Σου στείλαμε email επιβεβαίωσης. Έλεγξε το email σου."}};
}

// Sends nothing for an unknown or already verified address.
void resendIfPending(Call &call, const std::string &email)
{
    const auto user = findUserByEmail(call.db, email);
    if (user && !user->verified)
        sendVerificationMail(call, user->id, email);
}

Json resendVerification(Call &call)
{
    const std::string email = readEmail(call.body(), "email");
    call.afterAnswer([email](Call &later) { resendIfPending(later, email); });
    return Json{{"message", "Αν ο λογαριασμός περιμένει επιβεβαίωση, σου στείλαμε νέο σύνδεσμο."}};
}

// Sends nothing for an unknown address; the reset request is audited only for a real user.
void sendResetIfKnown(Call &call, const std::string &email)
{
    const auto user = findUserByEmail(call.db, email);
    if (!user)
        return;
    sendResetMail(call, user->id, email);
    recordEvent(call.db, user->id, "password.reset_requested", call.ip, call.now);
}

// The address is looked up only after the answer: its time is the same for every address.
Json forgotPassword(Call &call)
{
    const std::string email = readEmail(call.body(), "email");
    call.afterAnswer([email](Call &later) { sendResetIfKnown(later, email); });
    return Json{{"message", "Αν υπάρχει λογαριασμός με αυτό το email, σου στείλαμε σύνδεσμο επαναφοράς."}};
}

Json refresh(Call &call)
{
    const std::string token = requiredText(call.body(), "refreshToken", 200);
    // Needs no sign-in; the user comes only from the token given.
    return rotateRefreshToken(call.db, token, call.ip, call.now);
}

Json logout(Call &call)
{
    // Revokes only this call's session; logoutAll revokes every session of the user.
    revokeSession(call.db, call.userId, call.sessionId, call.now);
    recordEvent(call.db, call.userId, "logout", call.ip, call.now);
    return Json::object();
}

Json logoutAll(Call &call)
{
    revokeSessions(call.db, call.userId, call.now);
    recordEvent(call.db, call.userId, "logout.all", call.ip, call.now);
    return Json::object();
}

} // namespace

void registerAuthRoutes(Router &router)
{
    router.open(Method::Post, "/api/v1/auth/login", login, "login");
    router.open(Method::Post, "/api/v1/auth/mfa", completeMfa, "mfa");
    router.open(Method::Post, "/api/v1/auth/register", registerUser, "register");
    // Shares the register label with registration itself.
    router.open(Method::Post, "/api/v1/auth/resend-verification", resendVerification, "register");
    router.open(Method::Post, "/api/v1/auth/forgot-password", forgotPassword, "reset");
    router.open(Method::Post, "/api/v1/auth/refresh", refresh);
    router.signedIn(Method::Post, "/api/v1/auth/logout", logout);
    router.signedIn(Method::Post, "/api/v1/auth/logout-all", logoutAll);
}

} // namespace mirvo::server
