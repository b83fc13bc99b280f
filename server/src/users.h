#pragma once

#include "http_json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mirvo::server {

class Database;

constexpr size_t kMinPasswordChars = 12;

// The e-mail field, trimmed and in lower case; "VALIDATION" when it is no address.
std::string readEmail(const Json &body, std::string_view field);
// A new password: at least 12 characters, taken exactly as typed.
std::string readNewPassword(const Json &body, std::string_view field);
// A password to check: any text, as typed.
std::string readPassword(const Json &body, std::string_view field);

struct UserRow {
    std::int64_t id = 0;
    std::string email;
    std::string passwordHash;
    bool verified = false;
    bool mfaEnabled = false;
};

std::optional<UserRow> findUserByEmail(Database &db, const std::string &email);
std::optional<UserRow> findUser(Database &db, std::int64_t userId);

// A new user with the default categories; verified only for the demo user.
std::int64_t createUser(Database &db, const std::string &email, const std::string &passwordHash, std::int64_t now,
                        bool verified);

// The `User` record of GET /api/v1/me.
Json userJson(Database &db, std::int64_t userId, std::int64_t sessionId);

} // namespace mirvo::server
