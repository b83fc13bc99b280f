/*
 * Appends one audit row per call, holding the user, the event name, the source address and the
 * time.
 */
#include "audit.h"

#include "database.h"

namespace mirvo::server {

void recordEvent(Database &db, std::int64_t userId, std::string_view event, const std::string &ip, std::int64_t now)
{
    db.run("INSERT INTO audit(user_id, event, ip, created_at) VALUES(?, ?, ?, ?)", userId, event, ip, now);
}

} // namespace mirvo::server
