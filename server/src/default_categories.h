#pragma once

#include <cstdint>

namespace mirvo::server {

class Database;

// The categories every new user starts with.
void createDefaultCategories(Database &db, std::int64_t userId);

} // namespace mirvo::server
