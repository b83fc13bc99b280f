#pragma once

#include <optional>
#include <string>

namespace mirvo::server {

class Database;
struct ServerOptions;

inline constexpr const char *kDemoEmail = "demo@mirvo.local";

struct DemoCredentials {
    std::string email;
    std::string password;
};

// Creates the demo user with its accounts, budgets, subscriptions and about fourteen months of
// household transactions, the same every time; none when the demo user already exists.
std::optional<DemoCredentials> createDemoUser(Database &db, const ServerOptions &options);

} // namespace mirvo::server
