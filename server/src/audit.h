#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirvo::server {

class Database;

// Adds one event to the user's security history.
void recordEvent(Database &db, std::int64_t userId, std::string_view event, const std::string &ip, std::int64_t now);

} // namespace mirvo::server
