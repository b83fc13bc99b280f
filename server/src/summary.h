#pragma once

#include "http_json.h"

#include <cstdint>
#include <string>

namespace mirvo::server {

class Database;

// The dashboard's figures for one calendar year; server/README.md says how each is reckoned.
Json yearSummary(Database &db, std::int64_t userId, int year, const std::string &today);

} // namespace mirvo::server
