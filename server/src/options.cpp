/*
 * Reads the command line into ServerOptions and derives the values that depend on other settings
 * or on the bound port. parseOptions walks the arguments once: --help ends at once with the usage
 * text, and --demo is a flag. Every other known option takes the next argument, with --listen
 * split by parseListen, and checks on the whole set follow. Clock::system gives the real time and
 * local calendar date the server uses unless tests supply their own.
 */
#include "options.h"

#include "dates.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace mirvo::server {

Clock Clock::system()
{
    Clock clock;
    clock.nowSeconds = [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    // Converts an instant to the local date; tm_year counts from 1900 and tm_mon from 0, hence the
    // corrections.
    clock.dateOf = [](std::int64_t seconds) {
        const std::time_t time = static_cast<std::time_t>(seconds);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &time);
#else
        localtime_r(&time, &local);
#endif
        return formatDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    };
    return clock;
}

std::string ServerOptions::effectivePublicUrl(int boundPort) const
{
    // A given URL wins, with all trailing slashes cut, so a value ending in "//" loses both.
    if (!publicUrl.empty()) {
        std::string url = publicUrl;
        while (!url.empty() && url.back() == '/')
            url.pop_back();
        return url;
    }
    const bool tls = !tlsCert.empty();
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(tls ? "https://" : "http://") + shownHost + ":" + std::to_string(boundPort);
}

std::string ServerOptions::effectiveOutboxDir() const
{
    if (!outboxDir.empty())
        return outboxDir;
    const std::filesystem::path parent = std::filesystem::path(databasePath).parent_path();
    // The outbox sits beside the database: data/mirvo.db gives data/outbox, and a bare file name
    // gives outbox in the working directory.
    return (parent.empty() ? std::filesystem::path("outbox") : parent / "outbox").string();
}

std::string usageText()
{
    return "Χρήση: mirvo-server --db FILE [--listen HOST:PORT] [--public-url URL] [--outbox DIR]\n"
           "                    [--release FILE] [--tls-cert FILE --tls-key FILE] [--trusted-proxy ADDRESS]\n"
           "                    [--demo] [--backup FILE]\n"
           "  --listen     διεύθυνση και θύρα (προεπιλογή 127.0.0.1:8787)\n"
           "  --db         το αρχείο της βάσης SQLite (δημιουργείται αν λείπει)\n"
           "  --public-url η διεύθυνση στους συνδέσμους των email\n"
           "  --outbox     φάκελος όπου γράφονται τα email αντί να σταλούν\n"
           "  --release    αρχείο JSON που σερβίρεται ως /downloads/latest.json\n"
           "  --tls-cert, --tls-key  πιστοποιητικό και κλειδί για HTTPS\n"
           "  --trusted-proxy  ο reverse proxy του οποίου το X-Forwarded-For δείχνει τον πελάτη\n"
           "  --demo       δημιουργεί (μία φορά) τον χρήστη επίδειξης\n"
           "  --backup     αντιγράφει τη βάση (και εν λειτουργία) στο FILE και τελειώνει\n";
}

namespace {

ParsedOptions failure(std::string message)
{
    return {std::nullopt, std::move(message), true};
}

bool parseListen(const std::string &value, ServerOptions &options)
{
    // The last colon splits host from port, so IPv6 hosts work with or without brackets; an empty
    // host or port is refused.
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
        return false;
    std::string host = value.substr(0, colon);
    if (host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string portText = value.substr(colon + 1);
    int port = 0;
    for (char c : portText) {
        // Checking the bound before adding each digit keeps the value from overflowing on long
        // input. The check after the loop catches the last digit, as with 70000. A port of 0 is
        // accepted.
        if (c < '0' || c > '9' || port > 65535)
            return false;
        port = port * 10 + (c - '0');
    }
    if (port > 65535)
        return false;
    options.host = host;
    options.port = port;
    return true;
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string> &arguments)
{
    ServerOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &name = arguments[i];
        if (name == "--help" || name == "-h")
            return {std::nullopt, usageText(), false};
        if (name == "--demo") {
            options.demo = true;
            continue;
        }
        std::string *target = nullptr;
        if (name == "--db")
            target = &options.databasePath;
        else if (name == "--public-url")
            target = &options.publicUrl;
        else if (name == "--outbox")
            target = &options.outboxDir;
        else if (name == "--release")
            target = &options.releaseFile;
        else if (name == "--tls-cert")
            target = &options.tlsCert;
        else if (name == "--tls-key")
            target = &options.tlsKey;
        else if (name == "--trusted-proxy")
            target = &options.trustedProxy;
        else if (name == "--backup")
            target = &options.backupPath;
        else if (name != "--listen")
            return failure("Άγνωστη επιλογή: " + name + "\n" + usageText());
        if (i + 1 >= arguments.size())
            return failure("Η επιλογή " + name + " θέλει τιμή.\n" + usageText());
        // Taking the next argument with ++i means a value that looks like an option, as in --db
        // --demo, is used as the value.
        const std::string &value = arguments[++i];
        if (target) {
            *target = value;
        } else if (!parseListen(value, options)) {
            return failure("Μη έγκυρη διεύθυνση για --listen (HOST:PORT): " + value);
        }
    }
    if (options.databasePath.empty())
        return failure("Λείπει η επιλογή --db FILE.\n" + usageText());
    // A certificate without its key, or a key without its certificate, is refused.
    if (options.tlsCert.empty() != options.tlsKey.empty())
        return failure("Οι --tls-cert και --tls-key δίνονται μαζί.");
    return {options, {}, false};
}

} // namespace mirvo::server
