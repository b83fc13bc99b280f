/*
 * Reads and checks the email and password fields of request bodies, and finds, creates and
 * describes users in the database. readEmail refuses control characters and then makes the address
 * trimmed lower case. All three password and email readers cap the text length, and only new
 * passwords must reach kMinPasswordChars. Both lookups share one column list and readUser, and
 * createUser adds a user and its default categories in a single transaction.
 */
#include "users.h"

#include "database.h"
#include "default_categories.h"

#include <cctype>

namespace mirvo::server {

namespace {

bool hasControlCharacter(std::string_view text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and 0x7F are the ASCII control characters; every byte of a multi-byte
        // UTF-8 character is 0x80 or above and passes.
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

} // namespace

std::string readEmail(const Json &body, std::string_view field)
{
    const std::string typed = requiredText(body, field, 254);
    // An address ends up in a mail header, where a line break would start a header of the sender's choosing.
    if (hasControlCharacter(typed))
        throw validationError(field, "Μη έγκυρο email.");
    std::string email = trimmed(typed);
    for (char &c : email)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = email.find('@');
    const bool wellFormed = at != std::string::npos && at > 0 && at + 1 < email.size()
        && email.find('@', at + 1) == std::string::npos && email.find(' ') == std::string::npos
        && email.find('.', at) != std::string::npos;
    if (!wellFormed)
        throw validationError(field, "Μη έγκυρο email.");
    return email;
}

std::string readNewPassword(const Json &body, std::string_view field)
{
    std::string password = requiredText(body, field, 256);
    // Counts characters rather than bytes, so a 12-letter Greek password passes although it takes
    // 24 bytes.
    if (utf8Length(password) < kMinPasswordChars)
        throw validationError(field, "Ο κωδικός θέλει τουλάχιστον 12 χαρακτήρες.");
    return password;
}

std::string readPassword(const Json &body, std::string_view field)
{
    return requiredText(body, field, 256);
}

namespace {

// The trailing space lets a WHERE clause be appended directly, and the column order matches
// readUser.
constexpr const char *kUserColumns
    = "SELECT id, email, password_hash, email_verified_at IS NOT NULL, mfa_enabled FROM users ";

// Only the first row is read; no row gives nullopt.
std::optional<UserRow> readUser(Statement &row)
{
    if (!row.step())
        return std::nullopt;
    return UserRow{row.integer(0), row.text(1), row.text(2), row.integer(3) != 0, row.integer(4) != 0};
}

} // namespace

std::optional<UserRow> findUserByEmail(Database &db, const std::string &email)
{
    auto row = db.query(std::string(kUserColumns) + "WHERE email = ?", email);
    return readUser(row);
}

std::optional<UserRow> findUser(Database &db, std::int64_t userId)
{
    auto row = db.query(std::string(kUserColumns) + "WHERE id = ?", userId);
    return readUser(row);
}

std::int64_t createUser(Database &db, const std::string &email, const std::string &passwordHash, std::int64_t now,
                        bool verified)
{
    // The user and its default categories are committed together, and commit is reached only after
    // both steps succeed.
    Transaction transaction(db);
    db.run("INSERT INTO users(email, password_hash, email_verified_at, created_at) VALUES(?, ?, ?, ?)", email,
           passwordHash, verified ? std::optional<std::int64_t>(now) : std::nullopt, now);
    const std::int64_t userId = db.lastInsertId();
    createDefaultCategories(db, userId);
    transaction.commit();
    return userId;
}

Json userJson(Database &db, std::int64_t userId, std::int64_t sessionId)
{
    auto row = db.query("SELECT email, currency, mfa_enabled FROM users WHERE id = ?", userId);
    if (!row.step())
        throw notFound();
    // Ids are sent as decimal text.
    return Json{{"id", std::to_string(userId)},
                {"email", row.text(0)},
                {"currency", row.text(1)},
                {"mfaEnabled", row.integer(2) != 0},
                {"sessionId", std::to_string(sessionId)}};
}

} // namespace mirvo::server
