/*
 * Checks a user's second factor and the password-plus-factor gate for sensitive actions. An
 * authenticator code is matched against three 30-second steps, and the accepted step is stored in
 * users.mfa_last_step so that neither that step nor an earlier one is accepted again. Recovery
 * codes are kept only as hashes of their normalized form and are used up by a single UPDATE.
 * reauthenticate checks the password first and the factor second, and each has its own failure key
 * and pause.
 */
#include "second_factor.h"

#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "failures.h"
#include "http_json.h"
#include "router.h"
#include "users.h"

namespace mirvo::server {

namespace {

bool isSixDigits(const std::string &code)
{
    if (code.size() != 6)
        return false;
    for (char c : code) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool acceptTotp(Database &db, std::int64_t userId, const std::string &secret, const std::string &code, std::int64_t now)
{
    if (!isSixDigits(code))
        return false;
    auto row = db.query("SELECT mfa_last_step FROM users WHERE id = ?", userId);
    if (!row.step())
        return false;
    const std::int64_t lastStep = row.integer(0);
    // The step counts 30-second periods since the epoch, e.g. now = 95 gives step 3, so steps 2, 3
    // and 4 are tried.
    const std::int64_t current = now / 30;
    for (std::int64_t step = current - 1; step <= current + 1; ++step) {
        const std::string expected = totpCode(secret, step);
        // A step for which totpCode gives an empty string is skipped rather than compared.
        if (!expected.empty() && constantTimeEqual(expected, code)) {
            // The first matching step decides. A code of step 3 when lastStep is 3 is refused at
            // once and no later step is tried.
            if (step <= lastStep)
                return false;
            db.run("UPDATE users SET mfa_last_step = ? WHERE id = ?", step, userId);
            return true;
        }
    }
    return false;
}

FactorOutcome checkSecondFactor(Database &db, std::int64_t userId, const std::string &code, std::int64_t now)
{
    auto row = db.query("SELECT mfa_secret FROM users WHERE id = ? AND mfa_enabled = 1", userId);
    if (!row.step() || row.isNull(0))
        return FactorOutcome::Invalid;
    const std::string trimmedCode = trimmed(code);
    if (acceptTotp(db, userId, row.text(0), trimmedCode, now))
        return FactorOutcome::Totp;
    const std::string normalized = normalizeRecoveryCode(trimmedCode);
    // Anything that does not normalize to exactly ten characters cannot be a recovery code, so no
    // hash is computed and nothing is written.
    if (normalized.size() != 10)
        return FactorOutcome::Invalid;
    // Finding and using up the code happen in one statement; the used_at IS NULL condition makes a
    // second use change no row and end as Invalid.
    db.run("UPDATE recovery_codes SET used_at = ? WHERE user_id = ? AND code_hash = ? AND used_at IS NULL", now, userId,
           tokenHash(normalized));
    return db.changes() > 0 ? FactorOutcome::RecoveryCode : FactorOutcome::Invalid;
}

std::vector<std::string> issueRecoveryCodes(Database &db, std::int64_t userId)
{
    std::vector<std::string> codes;
    // The old codes are deleted first, so after this call only the ten returned ones work.
    db.run("DELETE FROM recovery_codes WHERE user_id = ?", userId);
    for (int i = 0; i < 10; ++i) {
        codes.push_back(newRecoveryCode());
        // The normalized form is hashed, which is the form checkSecondFactor hashes, so a code
        // typed in any form that normalizes the same way matches.
        db.run("INSERT INTO recovery_codes(user_id, code_hash) VALUES(?, ?)", userId,
               tokenHash(normalizeRecoveryCode(codes.back())));
    }
    return codes;
}

void reauthenticate(Call &call, const std::string &password, const std::optional<std::string> &code,
                    bool requireSecondFactor)
{
    // Counted per account: a stolen session cannot guess from many addresses at once.
    constexpr FailurePolicy kPolicy{5, 15 * 60, 15 * 60};
    Database &db = call.db;
    const std::int64_t userId = call.userId;
    // A paused account is refused before the password hash is even checked.
    if (pauseLeft(db, reauthKey(userId), call.now) > 0)
        throw rateLimited();
    const auto user = findUser(db, userId);
    if (!user)
        throw ApiError(404, "NOT_FOUND", "Ο χρήστης δεν βρέθηκε.");
    if (!call.outsideLock([&] { return verifyPassword(user->passwordHash, password); })) {
        recordFailure(db, reauthKey(userId), kPolicy, call.now);
        recordEvent(db, userId, "reauth.failed", call.ip, call.now);
        throw ApiError(401, "BAD_CREDENTIALS", "Λάθος κωδικός.");
    }
    // Without a required or enabled second factor, the password alone completes the check.
    if (!requireSecondFactor || !user->mfaEnabled)
        return;
    // Second-factor failures have their own key, so a pause there does not block password checks,
    // and the reverse holds too.
    if (pauseLeft(db, secondFactorKey(userId), call.now) > 0)
        throw rateLimited();
    const FactorOutcome outcome
        = code && !code->empty() ? checkSecondFactor(db, userId, *code, call.now) : FactorOutcome::Invalid;
    if (outcome == FactorOutcome::Invalid) {
        recordFailure(db, secondFactorKey(userId), kPolicy, call.now);
        recordEvent(db, userId, "reauth.mfa_failed", call.ip, call.now);
        throw ApiError(403, "MFA_INVALID", "Λάθος ή κενός κωδικός 2FA.");
    }
    if (outcome == FactorOutcome::RecoveryCode)
        recordEvent(db, userId, "mfa.recovery_code_used", call.ip, call.now);
}

} // namespace mirvo::server
