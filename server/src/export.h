#pragma once

#include "http_json.h"

#include <cstdint>
#include <string>

namespace mirvo::server {

class Database;

// Everything of the user in one object: profile, records, devices and history, and never a
// secret (no password hash, token, two-factor secret or recovery code).
Json exportUser(Database &db, std::int64_t userId, std::int64_t now, const std::string &today);

} // namespace mirvo::server
