#pragma once

#include <cstdint>
#include <string>

namespace mirvo::server {

class Database;

// How many failures a key may gather within a window before its attempts pause.
struct FailurePolicy {
    int allowed = 5;
    std::int64_t windowSeconds = 15 * 60;
    std::int64_t pauseSeconds = 15 * 60;
};

// Seconds left of the key's pause; 0 when attempts are open.
std::int64_t pauseLeft(Database &db, const std::string &key, std::int64_t now);
// Counts one failure of the key; true when this failure starts a pause.
bool recordFailure(Database &db, const std::string &key, const FailurePolicy &policy, std::int64_t now);
void clearFailures(Database &db, const std::string &key);
// Clears every key that starts with `prefix`.
void clearFailuresStartingWith(Database &db, const std::string &prefix);

// The keys in use. Sign-in keys hold the address as typed, so an unknown address counts like a known one.
std::string signInKey(const std::string &email); // every source together
std::string signInKey(const std::string &email, const std::string &source);
std::string signInKeyPrefix(const std::string &email);
std::string secondFactorKey(std::int64_t userId); // across sign-in and sensitive actions
std::string reauthKey(std::int64_t userId); // the password of sensitive actions
// Forgets failures whose window and pause are both over.
void purgeFailures(Database &db, const FailurePolicy &longest, std::int64_t now);

} // namespace mirvo::server
