#pragma once

#include <concepts>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace mirvo::server {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement. Values are only ever bound, never spliced into the SQL text.
class Statement {
public:
    Statement(sqlite3 *db, std::string_view sql);
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    ~Statement();

    template<std::integral T>
    void bind(int index, T value)
    {
        bindInteger(index, static_cast<std::int64_t>(value));
    }
    void bind(int index, std::string_view value);
    void bind(int index, const std::string &value) { bind(index, std::string_view(value)); }
    void bind(int index, const char *value) { bind(index, std::string_view(value)); }
    void bind(int index, std::nullopt_t);
    template<typename T>
    void bind(int index, const std::optional<T> &value)
    {
        if (value)
            bind(index, *value);
        else
            bind(index, std::nullopt);
    }

    // Advances to the next row; false when there is none (or after a write).
    bool step();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optText(int column) const;
    std::optional<std::int64_t> optInteger(int column) const;

private:
    void bindInteger(int index, std::int64_t value);

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class Database {
public:
    explicit Database(const std::string &path);
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    void exec(std::string_view sql);

    template<typename... Args>
    Statement query(std::string_view sql, const Args &...args)
    {
        Statement statement(m_db, sql);
        int index = 0;
        (statement.bind(++index, args), ...);
        return statement;
    }

    // Runs a statement that returns no rows.
    template<typename... Args>
    void run(std::string_view sql, const Args &...args)
    {
        query(sql, args...).step();
    }

    std::int64_t lastInsertId() const;
    int changes() const;

    // A consistent copy of the whole database at `path` (created 0600), taken while the server
    // may go on writing: SQLite's online backup, restarted by SQLite when a write intervenes.
    void backupTo(const std::string &path);

    // Every request holds this lock for its whole run, so each request sees and leaves
    // a consistent state (the booking of subscription charges relies on it).
    std::mutex &mutex() { return m_mutex; }

private:
    sqlite3 *m_db = nullptr;
    std::mutex m_mutex;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when the scope is left by an exception.
class Transaction {
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace mirvo::server
