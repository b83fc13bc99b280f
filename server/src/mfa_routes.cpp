// Two-factor setup, enabling, disabling and recovery codes of the signed-in user.
#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "router.h"
#include "second_factor.h"
#include "users.h"

namespace mirvo::server {

namespace {

std::string percentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '@') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

Json codesJson(const std::vector<std::string> &codes)
{
    return Json{{"recoveryCodes", codes}};
}

bool mfaEnabled(Call &call)
{
    const auto user = findUser(call.db, call.userId);
    return user && user->mfaEnabled;
}

// Setup only stores a pending secret, and the factor stays off until enable accepts a code for it.
// A second setup before that replaces the pending secret.
Json setup(Call &call)
{
    const std::string password = readPassword(call.body(), "password");
    reauthenticate(call, password, std::nullopt, false);
    if (mfaEnabled(call))
        throw ApiError(409, "MFA_ALREADY_ENABLED", "Το 2FA είναι ήδη ενεργό.");
    const std::string secret = newTotpSecret();
    call.db.run("UPDATE users SET mfa_pending_secret = ? WHERE id = ?", secret, call.userId);
    const auto user = findUser(call.db, call.userId);
    // The URL fixes the parameters that authenticator apps read: SHA1, six digits and a 30 second
    // period.
    const std::string url = "otpauth://totp/Mirvo:" + percentEncode(user->email) + "?secret=" + secret
        + "&issuer=Mirvo&algorithm=SHA1&digits=6&period=30";
    return Json{{"secret", secret}, {"otpauthUrl", url}};
}

Json enable(Call &call)
{
    const std::string code = trimmed(requiredText(call.body(), "code", 20));
    // The mfa_enabled = 0 condition makes enable fail with 409 once the factor is on, as it does
    // when setup never ran.
    auto row = call.db.query("SELECT mfa_pending_secret FROM users WHERE id = ? AND mfa_enabled = 0", call.userId);
    if (!row.step() || row.isNull(0))
        throw ApiError(409, "MFA_SETUP_REQUIRED", "Ξεκίνα πρώτα τη ρύθμιση του 2FA.");
    const std::string secret = row.text(0);
    if (!acceptTotp(call.db, call.userId, secret, code, call.now)) {
        // A wrong code is recorded as an event before the error is thrown, outside the transaction
        // below.
        recordEvent(call.db, call.userId, "mfa.failed", call.ip, call.now);
        throw ApiError(400, "MFA_INVALID", "Λάθος κωδικός 2FA.");
    }
    // Turning the factor on, moving the secret from pending to active, issuing recovery codes and
    // recording the event are committed together.
    Transaction transaction(call.db);
    call.db.run("UPDATE users SET mfa_enabled = 1, mfa_secret = ?, mfa_pending_secret = NULL WHERE id = ?", secret,
                call.userId);
    const auto codes = issueRecoveryCodes(call.db, call.userId);
    recordEvent(call.db, call.userId, "mfa.enabled", call.ip, call.now);
    transaction.commit();
    return codesJson(codes);
}

void requireEnabled(Call &call)
{
    if (!mfaEnabled(call))
        throw ApiError(409, "MFA_NOT_ENABLED", "Το 2FA δεν είναι ενεργό.");
}

// Password and any code are checked before requireEnabled, so a wrong password is reported even
// when the factor is off; regenerate checks in the other order.
Json disable(Call &call)
{
    const Json &body = call.body();
    reauthenticate(call, readPassword(body, "password"), optionalText(body, "code", 50));
    requireEnabled(call);
    Transaction transaction(call.db);
    // Disabling clears both the active and the pending secret and deletes every recovery code, so
    // a later setup starts afresh.
    call.db.run("UPDATE users SET mfa_enabled = 0, mfa_secret = NULL, mfa_pending_secret = NULL WHERE id = ?",
                call.userId);
    call.db.run("DELETE FROM recovery_codes WHERE user_id = ?", call.userId);
    recordEvent(call.db, call.userId, "mfa.disabled", call.ip, call.now);
    transaction.commit();
    return Json::object();
}

Json regenerate(Call &call)
{
    const Json &body = call.body();
    requireEnabled(call);
    reauthenticate(call, readPassword(body, "password"), optionalText(body, "code", 50));
    Transaction transaction(call.db);
    const auto codes = issueRecoveryCodes(call.db, call.userId);
    recordEvent(call.db, call.userId, "mfa.recovery_codes_regenerated", call.ip, call.now);
    transaction.commit();
    return codesJson(codes);
}

} // namespace

void registerMfaRoutes(Router &router)
{
    router.signedIn(Method::Post, "/api/v1/me/mfa/setup", setup, "mfa");
    router.signedIn(Method::Post, "/api/v1/me/mfa/enable", enable, "mfa");
    router.signedIn(Method::Post, "/api/v1/me/mfa/disable", disable, "mfa");
    router.signedIn(Method::Post, "/api/v1/me/mfa/recovery-codes", regenerate, "mfa");
}

} // namespace mirvo::server
