/*
 * Keeps per-key failure counts in the failures table, where each row holds a count, the start of
 * its window and the end of any pause. recordFailure reads and upserts a row, pauseLeft only reads
 * the pause, and clearFailures, clearFailuresStartingWith and purgeFailures delete rows. The key
 * builders put a kind prefix before the address or user id, so every sign-in key of one address
 * shares a prefix that clearFailuresStartingWith can remove in one statement.
 */
#include "failures.h"

#include "database.h"

namespace mirvo::server {

std::int64_t pauseLeft(Database &db, const std::string &key, std::int64_t now)
{
    auto row = db.query("SELECT paused_until FROM failures WHERE key = ?", key);
    if (!row.step())
        return 0;
    // Example: paused_until = now + 100 gives 100, and a pause already over gives 0.
    return row.integer(0) > now ? row.integer(0) - now : 0;
}

bool recordFailure(Database &db, const std::string &key, const FailurePolicy &policy, std::int64_t now)
{
    std::int64_t count = 0;
    std::int64_t firstFailedAt = now;
    std::int64_t pausedUntil = 0;
    auto row = db.query("SELECT count, first_failed_at, paused_until FROM failures WHERE key = ?", key);
    if (row.step()) {
        pausedUntil = row.integer(2);
        // A failure outside the window restarts the count at 1 from now, but an existing pause end
        // is kept either way.
        if (now - row.integer(1) < policy.windowSeconds) {
            count = row.integer(0);
            firstFailedAt = row.integer(1);
        }
    }
    ++count;
    // Example with the default policy (5 allowed, 900 s pause): the fifth failure inside the
    // window stores count 0, first_failed_at = now and paused_until = now + 900.
    const bool pause = count >= policy.allowed;
    // A pause starts a fresh window, so that the next pause needs as many failures again.
    db.run("INSERT INTO failures(key, count, first_failed_at, paused_until) VALUES(?1, ?2, ?3, ?4) "
           "ON CONFLICT(key) DO UPDATE SET count = ?2, first_failed_at = ?3, paused_until = ?4",
           key, pause ? 0 : count, pause ? now : firstFailedAt, pause ? now + policy.pauseSeconds : pausedUntil);
    return pause;
}

void clearFailures(Database &db, const std::string &key)
{
    db.run("DELETE FROM failures WHERE key = ?", key);
}

void clearFailuresStartingWith(Database &db, const std::string &prefix)
{
    // Compares the leading characters instead of using LIKE, so % and _ in an address match only
    // themselves.
    db.run("DELETE FROM failures WHERE substr(key, 1, length(?1)) = ?1", prefix);
}

std::string signInKeyPrefix(const std::string &email)
{
    return "signin|" + email + "|";
}

std::string signInKey(const std::string &email)
{
    // The "*" key also starts with the prefix, so clearing by prefix removes it with the
    // per-source keys.
    return signInKeyPrefix(email) + "*";
}

std::string signInKey(const std::string &email, const std::string &source)
{
    return signInKeyPrefix(email) + source;
}

std::string secondFactorKey(std::int64_t userId)
{
    return "factor|" + std::to_string(userId);
}

std::string reauthKey(std::int64_t userId)
{
    return "reauth|" + std::to_string(userId);
}

void purgeFailures(Database &db, const FailurePolicy &longest, std::int64_t now)
{
    // Example with a 900 s window at now = 10000: a row with no pause and first_failed_at 9100 or
    // earlier is deleted, while one that started at 9200 is kept.
    db.run("DELETE FROM failures WHERE paused_until <= ?1 AND first_failed_at <= ?1 - ?2", now, longest.windowSeconds);
}

} // namespace mirvo::server
