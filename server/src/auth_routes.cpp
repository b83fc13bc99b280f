// Sign-in, registration and the e-mail flows that need no token.
#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "mail_links.h"
#include "router.h"
#include "second_factor.h"
#include "sessions.h"
#include "users.h"

namespace mirvo::server {

namespace {

constexpr int kMaxFailedLogins = 5;
constexpr std::int64_t kLockWindowSeconds = 15 * 60;
constexpr std::int64_t kChallengeSeconds = 5 * 60;
constexpr int kMaxChallengeAttempts = 5;

ApiError badCredentials()
{
    return ApiError(401, "BAD_CREDENTIALS", "Λάθος email ή κωδικός.");
}

ApiError challengeInvalid()
{
    return ApiError(401, "CHALLENGE_INVALID", "Η σύνδεση έληξε. Συνδέσου ξανά.");
}

// Costs the same as checking a real password, so that unknown addresses are not told apart by time.
void spendPasswordCheck(const PasswordCost &cost)
{
    static const std::string decoy = hashPassword(randomToken(), cost);
    verifyPassword(decoy, randomToken());
}

void recordFailedLogin(Call &call, const UserRow &user)
{
    const bool windowOver = call.now - user.firstFailedAt >= kLockWindowSeconds;
    const std::int64_t failures = windowOver ? 1 : user.failedLogins + 1;
    const std::int64_t firstFailedAt = windowOver ? call.now : user.firstFailedAt;
    const bool lock = failures >= kMaxFailedLogins;
    call.db.run("UPDATE users SET failed_logins = ?, first_failed_at = ?, locked_until = ? WHERE id = ?",
                lock ? 0 : failures, firstFailedAt, lock ? call.now + kLockWindowSeconds : user.lockedUntil, user.id);
    recordEvent(call.db, user.id, "login.failed", call.ip, call.now);
    if (lock)
        recordEvent(call.db, user.id, "login.locked", call.ip, call.now);
}

DeviceInfo deviceOf(Call &call, const Json &body)
{
    std::string deviceName = trimmed(optionalText(body, "deviceName", 100).value_or(""));
    return {deviceName, call.ip, call.userAgent().substr(0, 300)};
}

Json login(Call &call)
{
    const Json &body = call.body();
    const std::string email = readEmail(body, "email");
    const std::string password = readPassword(body, "password");
    const DeviceInfo device = deviceOf(call, body);
    const auto user = findUserByEmail(call.db, email);
    if (!user) {
        spendPasswordCheck(call.services.options.passwordCost);
        throw badCredentials();
    }
    if (user->lockedUntil > call.now)
        throw ApiError(429, "LOGIN_LOCKED", "Πολλές αποτυχημένες προσπάθειες. Δοκίμασε ξανά σε 15 λεπτά.");
    if (!verifyPassword(user->passwordHash, password)) {
        recordFailedLogin(call, *user);
        throw badCredentials();
    }
    call.db.run("UPDATE users SET failed_logins = 0, first_failed_at = 0 WHERE id = ?", user->id);
    if (!user->verified) {
        recordEvent(call.db, user->id, "login.unverified", call.ip, call.now);
        throw ApiError(403, "EMAIL_NOT_VERIFIED", "Επιβεβαίωσε πρώτα το email σου.");
    }
    if (user->mfaEnabled) {
        const std::string challenge = randomToken();
        call.db.run("INSERT INTO mfa_challenges(token_hash, user_id, device_name, ip, user_agent, expires_at) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    tokenHash(challenge), user->id, device.deviceName, device.ip, device.userAgent,
                    call.now + kChallengeSeconds);
        recordEvent(call.db, user->id, "login.mfa_pending", call.ip, call.now);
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
    if (!row.step() || row.integer(3) <= call.now || row.integer(4) >= kMaxChallengeAttempts || !row.isNull(5))
        throw challengeInvalid();
    const std::int64_t userId = row.integer(0);
    const DeviceInfo device{row.text(1), call.ip, row.text(2)};
    const FactorOutcome outcome = checkSecondFactor(call.db, userId, code, call.now);
    if (outcome == FactorOutcome::Invalid) {
        call.db.run("UPDATE mfa_challenges SET attempts = attempts + 1 WHERE token_hash = ?", hash);
        recordEvent(call.db, userId, "mfa.failed", call.ip, call.now);
        throw ApiError(401, "MFA_INVALID", "Λάθος κωδικός 2FA.");
    }
    call.db.run("UPDATE mfa_challenges SET used_at = ? WHERE token_hash = ?", call.now, hash);
    if (outcome == FactorOutcome::RecoveryCode)
        recordEvent(call.db, userId, "mfa.recovery_code_used", call.ip, call.now);
    recordEvent(call.db, userId, "login", call.ip, call.now);
    return openSession(call.db, userId, device, call.now);
}

Json registerUser(Call &call)
{
    const Json &body = call.body();
    const std::string email = readEmail(body, "email");
    const std::string password = readNewPassword(body, "password");
    // The answer (status included) is the same whether the address is new or not, so that it tells
    // nobody who is registered.
    const Json answer{{"message", "Σου στείλαμε email επιβεβαίωσης. Έλεγξε το email σου."}};
    const auto existing = findUserByEmail(call.db, email);
    if (existing) {
        if (!existing->verified)
            sendVerificationMail(call, existing->id, email);
        return answer;
    }
    const std::int64_t userId
        = createUser(call.db, email, hashPassword(password, call.services.options.passwordCost), call.now, false);
    recordEvent(call.db, userId, "register", call.ip, call.now);
    sendVerificationMail(call, userId, email);
    return answer;
}

Json resendVerification(Call &call)
{
    const std::string email = readEmail(call.body(), "email");
    const auto user = findUserByEmail(call.db, email);
    if (user && !user->verified)
        sendVerificationMail(call, user->id, email);
    return Json{{"message", "Αν ο λογαριασμός περιμένει επιβεβαίωση, σου στείλαμε νέο σύνδεσμο."}};
}

Json forgotPassword(Call &call)
{
    const std::string email = readEmail(call.body(), "email");
    const auto user = findUserByEmail(call.db, email);
    if (user) {
        sendResetMail(call, user->id, email);
        recordEvent(call.db, user->id, "password.reset_requested", call.ip, call.now);
    }
    return Json{{"message", "Αν υπάρχει λογαριασμός με αυτό το email, σου στείλαμε σύνδεσμο επαναφοράς."}};
}

Json refresh(Call &call)
{
    const std::string token = requiredText(call.body(), "refreshToken", 200);
    return rotateRefreshToken(call.db, token, call.ip, call.now);
}

Json logout(Call &call)
{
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
    router.open(Method::Post, "/api/v1/auth/resend-verification", resendVerification, "register");
    router.open(Method::Post, "/api/v1/auth/forgot-password", forgotPassword, "reset");
    router.open(Method::Post, "/api/v1/auth/refresh", refresh);
    router.signedIn(Method::Post, "/api/v1/auth/logout", logout);
    router.signedIn(Method::Post, "/api/v1/auth/logout-all", logoutAll);
}

} // namespace mirvo::server
