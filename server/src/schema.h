#pragma once

namespace mirvo::server {

class Database;

// Creates the tables and indexes on a new database; leaves an existing one as it is.
void migrate(Database &db);

} // namespace mirvo::server
