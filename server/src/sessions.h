#pragma once

#include "http_json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mirvo::server {

class Database;

constexpr std::int64_t kAccessSeconds = 900;
constexpr std::int64_t kRefreshSeconds = 30 * 86400;

struct DeviceInfo {
    std::string deviceName;
    std::string ip;
    std::string userAgent;
};

struct Signed {
    std::int64_t userId = 0;
    std::int64_t sessionId = 0;
};

// Opens a session and answers with its tokens ({accessToken, refreshToken, accessExpiresIn}).
Json openSession(Database &db, std::int64_t userId, const DeviceInfo &device, std::int64_t now);

// The session of a live access token, none for an unknown, expired or revoked one.
std::optional<Signed> authenticate(Database &db, const std::string &accessToken, std::int64_t now);

// Trades a refresh token for new tokens. An already used one ends its session and is
// recorded as "session.reuse_detected"; every refusal is 401 "TOKEN_INVALID".
Json rotateRefreshToken(Database &db, const std::string &refreshToken, const std::string &ip, std::int64_t now);

// Ends the user's sessions; `keep` survives when given.
void revokeSessions(Database &db, std::int64_t userId, std::int64_t now, std::optional<std::int64_t> keep = {});
// Ends one session of the user; false when the user has no such live session.
bool revokeSession(Database &db, std::int64_t userId, std::int64_t sessionId, std::int64_t now);

// Whether the user has ever held a session opened from `ip` (a place the owner signs in from).
bool hasSignedInFrom(Database &db, std::int64_t userId, const std::string &ip);

Json listSessions(Database &db, std::int64_t userId, std::int64_t currentSessionId, std::int64_t now);

} // namespace mirvo::server
