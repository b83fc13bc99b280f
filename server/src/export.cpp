/*
 * Builds the export of one user as a single ordered JSON object. The profile and the audit trail
 * are read here, and the other sections come from the record and session helpers, all on the same
 * database handle. The braced list runs each call once, left to right, so a missing user throws
 * from profileOf before any other section is read. Keys come out in the order written.
 */
#include "export.h"

#include "database.h"
#include "dates.h"
#include "records.h"
#include "sessions.h"

namespace mirvo::server {

namespace {

// Reads the user row and throws notFound when there is none, which ends the whole export.
Json profileOf(Database &db, std::int64_t userId)
{
    auto row = db.query("SELECT email, currency, mfa_enabled, email_verified_at, created_at FROM users WHERE id = ?",
                        userId);
    if (!row.step())
        throw notFound();
    return Json{{"id", idText(userId)},
                {"email", row.text(0)},
                {"currency", row.text(1)},
                {"mfaEnabled", row.integer(2) != 0},
                {"emailVerifiedAt", row.isNull(3) ? Json() : Json(isoInstant(row.integer(3)))},
                {"createdAt", isoInstant(row.integer(4))}};
}

Json auditOf(Database &db, std::int64_t userId)
{
    Json list = Json::array();
    // Newest first, ordered by row id rather than by time.
    auto row = db.query("SELECT event, created_at, ip FROM audit WHERE user_id = ? ORDER BY id DESC", userId);
    while (row.step())
        list.push_back(
            Json{{"event", row.text(0)}, {"createdAt", isoInstant(row.integer(1))}, {"ip", orNull(row.optText(2))}});
    return list;
}

} // namespace

Json exportUser(Database &db, std::int64_t userId, std::int64_t now, const std::string &today)
{
    return Json{{"exportedAt", isoInstant(now)},
                {"user", profileOf(db, userId)},
                {"accounts", accountsJson(db, userId, today)},
                {"categories", categoriesJson(db, userId)},
                {"budgets", budgetsJson(db, userId)},
                {"transactions", transactionsJson(db, userId, std::nullopt, std::nullopt, INT64_MAX)},
                {"subscriptions", subscriptionsJson(db, userId, today)},
                {"sessions", listSessions(db, userId, 0, now)},
                {"audit", auditOf(db, userId)}};
}

} // namespace mirvo::server
