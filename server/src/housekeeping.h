#pragma once

#include <cstdint>

namespace mirvo::server {

class Database;

// Deletes what can no longer be used: expired or long-revoked sessions with their refresh tokens,
// expired sign-in challenges, used or expired e-mail links, old failure counts, and registrations
// never confirmed within a week.
void purgeExpired(Database &db, std::int64_t now);

} // namespace mirvo::server
