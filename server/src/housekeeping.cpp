#include "housekeeping.h"

#include "database.h"
#include "failures.h"

namespace mirvo::server {

namespace {

constexpr std::int64_t kDay = 86400;
// A revoked session stays listed nowhere, but its refresh tokens keep telling a replay from a
// stranger's guess for as long as they could have been used.
constexpr std::int64_t kKeepRevokedSeconds = 30 * kDay;
constexpr std::int64_t kUnconfirmedSeconds = 7 * kDay;

} // namespace

void purgeExpired(Database &db, std::int64_t now)
{
    Transaction transaction(db);
    db.run("DELETE FROM sessions WHERE refresh_expires_at <= ?1 OR revoked_at <= ?1 - ?2", now, kKeepRevokedSeconds);
    db.run("DELETE FROM mfa_challenges WHERE expires_at <= ?1 OR used_at IS NOT NULL", now);
    db.run("DELETE FROM email_tokens WHERE expires_at <= ?1 OR used_at IS NOT NULL", now);
    db.run("DELETE FROM users WHERE email_verified_at IS NULL AND created_at <= ?1 - ?2 AND NOT EXISTS "
           "(SELECT 1 FROM email_tokens t WHERE t.user_id = users.id AND t.used_at IS NULL AND t.expires_at > ?1)",
           now, kUnconfirmedSeconds);
    purgeFailures(db, FailurePolicy{}, now);
    transaction.commit();
}

} // namespace mirvo::server
