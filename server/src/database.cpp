/*
 * Wraps SQLite: Database owns one connection, Statement owns one prepared statement on it, and
 * Transaction brackets work in BEGIN IMMEDIATE and COMMIT. SQLite failures become a DatabaseError
 * carrying SQLite's message. The main file and any backup are created owner-only before SQLite
 * opens them. Callers get statements from Database::query, which binds arguments by position from
 * 1, then step through rows and read the current row's columns.
 */
#include "database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mirvo::server {

namespace {

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The database holds every user's money and two-factor secrets: a new file is readable by the
// server's own user only, whatever the umask. SQLite gives its WAL and shared-memory files the
// database file's mode.
void createPrivately(const std::string &path)
{
    // The mode given here is masked by the umask, hence the fchmod below; O_EXCL leaves an
    // existing file and its mode as they are.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw DatabaseError("cannot create database " + path + ": " + std::strerror(errno));
    }
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!ok)
        throw DatabaseError("cannot restrict database " + path + ": " + std::strerror(errno));
}

} // namespace

Statement::Statement(sqlite3 *db, std::string_view sql)
    : m_db(db)
{
    // Only the first statement in sql is compiled; any text after it is ignored.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
{
    // The moved-from object then finalizes a null statement, which SQLite treats as a no-op.
    other.m_stmt = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bindInteger(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db, "bind");
}

void Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement is
    // stepped.
    if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
}

void Statement::bind(int index, std::nullopt_t)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db, "bind");
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail never returns, so nothing follows it; constraint violations and busy timeouts arrive
    // here as a DatabaseError.
    fail(m_db, "step");
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The pointer is fetched before the byte count, the order SQLite needs for the length to
    // match; a NULL column gives an empty string, which optText tells apart.
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

std::optional<std::string> Statement::optText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> Statement::optInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

Database::Database(const std::string &path)
{
    createPrivately(path);
    // FULLMUTEX lets several threads share this single connection.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr)
        != SQLITE_OK) {
        // SQLite may hand back a handle even on failure and it must still be closed; a null handle
        // means allocation failed.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock, such as the backup's, before a statement
    // fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    try {
        // FULL: a commit that was answered survives a power loss; NORMAL may lose the last ones in WAL mode.
        exec("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(m_db);
        throw;
    }
}

Database::~Database()
{
    sqlite3_close(m_db);
}

void Database::exec(std::string_view sql)
{
    const std::string text(sql);
    char *error = nullptr;
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("exec: " + message);
    }
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

void Database::backupTo(const std::string &path)
{
    createPrivately(path);
    sqlite3 *target = nullptr;
    if (sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = target ? sqlite3_errmsg(target) : "out of memory";
        sqlite3_close(target);
        throw DatabaseError("cannot open backup " + path + ": " + message);
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_db, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        // Small steps with short pauses let the server's writers in between.
        do {
            // Copies 256 pages per step; on BUSY or LOCKED it sleeps 20 ms and tries again, and it
            // stops at DONE or at any other error.
            rc = sqlite3_backup_step(backup, 256);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
    }
    // Read before the target is closed, since the message belongs to that handle.
    const std::string message = sqlite3_errmsg(target);
    sqlite3_close(target);
    if (rc != SQLITE_DONE)
        throw DatabaseError("backup to " + path + " failed: " + message);
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at once, so a transaction cannot fail halfway through when a
    // read lock would have to be upgraded.
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.exec("ROLLBACK");
        } catch (const DatabaseError &) {
            // Nothing sensible is left to do while unwinding: SQLite has already rolled back.
        }
    }
}

void Transaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    m_db.exec("COMMIT");
    m_done = true;
}

} // namespace mirvo::server
