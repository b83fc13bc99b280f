#pragma once

#include "crypto.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::server {

// Where the server takes the time from; tests move it by hand.
struct Clock {
    std::function<std::int64_t()> nowSeconds;
    // The calendar date (yyyy-MM-dd) of an instant in the server's time zone.
    std::function<std::string(std::int64_t)> dateOf;

    static Clock system();
    std::string today() const { return dateOf(nowSeconds()); }
};

struct RateLimit {
    int requests = 30;
    int windowSeconds = 60;
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath;
    std::string publicUrl; // base of the links in e-mails; derived from host and port when empty
    std::string outboxDir; // where e-mails are written; next to the database when empty
    std::string releaseFile;
    std::string tlsCert;
    std::string tlsKey;
    // The reverse proxy whose X-Forwarded-For names the client; from any other peer the header is ignored.
    std::string trustedProxy;
    // When set, the program copies the database there and ends instead of serving.
    std::string backupPath;
    bool demo = false;
    bool quiet = false; // no line per written e-mail (tests)
    PasswordCost passwordCost = PasswordCost::interactive();
    RateLimit rateLimit;
    int threads = 8;
    Clock clock = Clock::system();

    std::string effectivePublicUrl(int boundPort) const;
    std::string effectiveOutboxDir() const;
};

struct ParsedOptions {
    std::optional<ServerOptions> options; // none: show `message` and stop
    std::string message;
    bool isError = false;
};

ParsedOptions parseOptions(const std::vector<std::string> &arguments);
std::string usageText();

} // namespace mirvo::server
