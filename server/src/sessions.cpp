/*
 * Opens, checks and ends sign-in sessions. A session row holds the hash of its current access
 * token and both expiry times. Each refresh token is a row of its own with used_at, and trading
 * one marks it used and writes a new pair through issueTokens. Only hashes of tokens are stored,
 * so every lookup hashes the presented token first. Trading an already used refresh token revokes
 * its session, and last_seen_at, updated on each authenticated request, orders both the session
 * cap and the list.
 */
#include "sessions.h"

#include "audit.h"
#include "crypto.h"
#include "database.h"
#include "dates.h"

namespace mirvo::server {

namespace {

// Far more devices than anyone signs in from; beyond it the least recently seen session ends.
constexpr int kMaxLiveSessions = 50;

// Every refusal of a token uses this one error, so the answer does not show whether the token was
// unknown, expired, used or revoked.
ApiError tokenInvalid()
{
    return ApiError(401, "TOKEN_INVALID", "Η σύνδεση έληξε. Συνδέσου ξανά.");
}

// Replaces the session's access hash, so the previous access token stops working. With now = 1000,
// access runs to 1900 and refresh to 2,593,000.
Json issueTokens(Database &db, std::int64_t userId, std::int64_t sessionId, std::int64_t now)
{
    const std::string access = randomToken();
    const std::string refresh = randomToken();
    db.run("UPDATE sessions SET access_hash = ?, access_expires_at = ?, refresh_expires_at = ?, last_seen_at = ? "
           "WHERE id = ?",
           tokenHash(access), now + kAccessSeconds, now + kRefreshSeconds, now, sessionId);
    db.run("INSERT INTO refresh_tokens(token_hash, session_id, user_id) VALUES(?, ?, ?)", tokenHash(refresh), sessionId,
           userId);
    return Json{{"accessToken", access}, {"refreshToken", refresh}, {"accessExpiresIn", kAccessSeconds}};
}

} // namespace

Json openSession(Database &db, std::int64_t userId, const DeviceInfo &device, std::int64_t now)
{
    // Capping, inserting and issuing tokens succeed or fail together.
    Transaction transaction(db);
    // Revokes every live session after the 49 most recently seen (LIMIT -1 means no limit), so
    // with the new one at most 50 stay live. A user with 50 live sessions loses the least recently
    // seen one.
    db.run("UPDATE sessions SET revoked_at = ?1 WHERE id IN (SELECT id FROM sessions WHERE user_id = ?2 AND "
           "revoked_at IS NULL ORDER BY last_seen_at DESC, id DESC LIMIT -1 OFFSET ?3)",
           now, userId, kMaxLiveSessions - 1);
    // The access hash is replaced at once by issueTokens; a fresh random value keeps it unique meanwhile.
    db.run("INSERT INTO sessions(user_id, access_hash, access_expires_at, refresh_expires_at, device_name, ip, "
           "user_agent, created_at, last_seen_at) VALUES(?, ?, 0, 0, ?, ?, ?, ?, ?)",
           userId, tokenHash(randomToken()), device.deviceName, device.ip, device.userAgent, now, now);
    // lastInsertId must be read straight after the sessions insert, before issueTokens inserts
    // into refresh_tokens.
    Json tokens = issueTokens(db, userId, db.lastInsertId(), now);
    transaction.commit();
    return tokens;
}

std::optional<Signed> authenticate(Database &db, const std::string &accessToken, std::int64_t now)
{
    // A token whose access_expires_at equals now is already refused.
    auto row = db.query("SELECT user_id, id FROM sessions WHERE access_hash = ? AND revoked_at IS NULL "
                        "AND access_expires_at > ?",
                        tokenHash(accessToken), now);
    if (!row.step())
        return std::nullopt;
    Signed signedIn{row.integer(0), row.integer(1)};
    // Each authenticated request moves the session up in the cap order and in listSessions.
    db.run("UPDATE sessions SET last_seen_at = ? WHERE id = ?", now, signedIn.sessionId);
    return signedIn;
}

Json rotateRefreshToken(Database &db, const std::string &refreshToken, const std::string &ip, std::int64_t now)
{
    auto row = db.query("SELECT r.session_id, r.user_id, r.used_at, s.revoked_at, s.refresh_expires_at "
                        "FROM refresh_tokens r JOIN sessions s ON s.id = r.session_id WHERE r.token_hash = ?",
                        tokenHash(refreshToken));
    if (!row.step())
        throw tokenInvalid();
    const std::int64_t sessionId = row.integer(0);
    const std::int64_t userId = row.integer(1);
    const bool used = !row.isNull(2);
    const bool revoked = !row.isNull(3);
    const bool expired = row.integer(4) <= now;
    // Reuse is checked before revocation and expiry. A used token on a live session revokes it; on
    // a session already revoked, no second event is recorded.
    if (used) {
        // Somebody holds a copy of a token that was already traded: the session is no longer trusted.
        if (!revoked) {
            db.run("UPDATE sessions SET revoked_at = ? WHERE id = ?", now, sessionId);
            recordEvent(db, userId, "session.reuse_detected", ip, now);
        }
        throw tokenInvalid();
    }
    if (revoked || expired)
        throw tokenInvalid();
    Transaction transaction(db);
    // Marking the old token used and issuing the new pair share one transaction, so a failure
    // leaves the old token usable.
    db.run("UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ?", now, tokenHash(refreshToken));
    // The session keeps the address of its latest refresh, which is the address hasSignedInFrom
    // compares.
    db.run("UPDATE sessions SET ip = ? WHERE id = ?", ip, sessionId);
    Json tokens = issueTokens(db, userId, sessionId, now);
    transaction.commit();
    return tokens;
}

void revokeSessions(Database &db, std::int64_t userId, std::int64_t now, std::optional<std::int64_t> keep)
{
    // With no `keep`, the bound NULL makes `id IS NOT NULL` true for every row, so every live
    // session is revoked; with keep = 7, only session 7 survives.
    db.run("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL AND id IS NOT ?", now, userId,
           keep);
}

bool revokeSession(Database &db, std::int64_t userId, std::int64_t sessionId, std::int64_t now)
{
    db.run("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND id = ? AND revoked_at IS NULL", now, userId,
           sessionId);
    // False both for a session of another user and for one already revoked.
    return db.changes() > 0;
}

bool hasSignedInFrom(Database &db, std::int64_t userId, const std::string &ip)
{
    // Revoked and expired sessions count too, since no state is filtered.
    auto row = db.query("SELECT 1 FROM sessions WHERE user_id = ? AND ip = ? LIMIT 1", userId, ip);
    return row.step();
}

Json listSessions(Database &db, std::int64_t userId, std::int64_t currentSessionId, std::int64_t now)
{
    Json list = Json::array();
    // A session stays listed while its refresh token is unexpired, even after its access token has
    // expired.
    auto row = db.query("SELECT id, created_at, last_seen_at, ip, device_name, user_agent FROM sessions "
                        "WHERE user_id = ? AND revoked_at IS NULL AND refresh_expires_at > ? "
                        "ORDER BY last_seen_at DESC, id DESC",
                        userId, now);
    while (row.step()) {
        // Ids go out as strings.
        list.push_back(Json{{"id", std::to_string(row.integer(0))},
                            {"createdAt", isoInstant(row.integer(1))},
                            {"lastSeenAt", isoInstant(row.integer(2))},
                            {"ip", orNull(row.optText(3))},
                            {"deviceName", orNull(row.optText(4))},
                            {"userAgent", orNull(row.optText(5))},
                            {"current", row.integer(0) == currentSessionId}});
    }
    return list;
}

} // namespace mirvo::server
