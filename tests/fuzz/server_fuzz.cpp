// The reference server's request handling, without sockets: the input is one request as text,
//
//   METHOD /path?name=value&...
//   header: value
//   (empty line)
//   body
//
// handed to the same routes the HTTP layer calls, as the signed-in demo user unless the input
// brings its own Authorization header. Whatever comes in, the answer
// is never a server error, and every answer of the API is JSON.

#include "database.h"
#include "dates.h"
#include "demo.h"
#include "http_json.h"
#include "http_server.h"
#include "server.h"
#include "sessions.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace {

using namespace mirvo::server;
using mirvo::fuzz::require;

// 2026-03-15 10:00:00 UTC: the clock stands still, so every input meets the same day.
constexpr std::int64_t kNow = 1773568800;
constexpr std::int64_t kSecondsPerDay = 86400;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX sequences decoded, as the HTTP layer hands the path and the query's names and values.
std::string percentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const int high = at + 2 < text.size() && text[at] == '%' ? hexValue(text[at + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[at + 2]) : -1;
        if (low >= 0) {
            decoded.push_back(static_cast<char>(high * 16 + low));
            at += 2;
        } else {
            decoded.push_back(text[at]);
        }
    }
    return decoded;
}

// The next line of `text` (without its line end); `text` keeps what follows.
std::string_view takeLine(std::string_view &text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

void addQuery(std::string_view query, http::Request &request)
{
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view field = query.substr(0, end);
        query.remove_prefix(end == std::string_view::npos ? query.size() : end + 1);
        const std::size_t equals = field.find('=');
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
        request.params.emplace(percentDecoded(field.substr(0, equals)), percentDecoded(value));
    }
}

http::Request requestOf(std::string_view text)
{
    http::Request request;
    request.remote_addr = "127.0.0.1";
    const std::string_view requestLine = takeLine(text);
    const std::size_t space = requestLine.find(' ');
    request.method = std::string(requestLine.substr(0, space));
    const std::string_view target = space == std::string_view::npos ? "/" : requestLine.substr(space + 1);
    const std::size_t question = target.find('?');
    request.path = percentDecoded(target.substr(0, question));
    if (question != std::string_view::npos)
        addQuery(target.substr(question + 1), request);
    for (std::string_view line = takeLine(text); !line.empty(); line = takeLine(text)) {
        const std::size_t colon = line.find(':');
        std::string name(line.substr(0, colon));
        for (char &c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        request.headers.emplace(std::move(name), trimmed(std::string(value)));
    }
    request.body = std::string(text);
    return request;
}

// A server with the demo user, its database and mails in a scratch directory of its own.
class World {
public:
    World()
        : m_dir(makeDirectory())
        , m_server(std::make_unique<Server>(optionsFor(m_dir)))
    {
        const std::lock_guard lock(m_server->database().mutex());
        m_demo = *createDemoUser(m_server->database(), m_server->options());
    }
    ~World() { std::filesystem::remove_all(m_dir); }
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    Server &server() { return *m_server; }

    // The access token of a live demo session, signed in again when an input ended the last one;
    // empty when the demo user can no longer sign in (its password changed, say).
    const std::string &token()
    {
        if (!stillSignedIn())
            m_token = signIn();
        return m_token;
    }

private:
    static std::string makeDirectory()
    {
        // In memory where the system offers it: every commit waits for its sync, and there that costs nothing.
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base
            = std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (base / "mirvo-fuzz-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr, "a scratch directory is made");
        return pattern;
    }

    static ServerOptions optionsFor(const std::string &dir)
    {
        ServerOptions options;
        options.databasePath = dir + "/mirvo.db";
        options.outboxDir = dir + "/outbox";
        options.quiet = true;
        options.threads = 1;
        options.passwordCost = PasswordCost::minimal();
        // Every route stays reachable however often an input repeats it.
        options.rateLimit = {1 << 30, 60};
        options.clock.nowSeconds = [] { return kNow; };
        options.clock.dateOf = [](std::int64_t seconds) { return formatDate(civilFromDays(seconds / kSecondsPerDay)); };
        return options;
    }

    bool stillSignedIn()
    {
        if (m_token.empty())
            return false;
        const std::lock_guard lock(m_server->database().mutex());
        return authenticate(m_server->database(), m_token, kNow).has_value();
    }

    std::string signIn()
    {
        http::Request request;
        request.method = "POST";
        request.path = "/api/v1/auth/login";
        request.remote_addr = "127.0.0.1";
        request.headers.emplace("content-type", "application/json");
        request.body = Json{{"email", m_demo.email}, {"password", m_demo.password}}.dump();
        http::Response response;
        m_server->handle(request, response);
        const Json answer = Json::parse(response.body, nullptr, false);
        if (response.status != 200 || !answer.is_object() || !answer.contains("data"))
            return {};
        return answer["data"].value("accessToken", "");
    }

    std::string m_dir;
    std::unique_ptr<Server> m_server;
    DemoCredentials m_demo;
    std::string m_token;
};

// Records, audit entries and mails pile up as inputs add them, and every list and export grows
// slower with them; a fresh world now and then keeps each input as quick as the first.
constexpr int kInputsPerWorld = 2000;

std::unique_ptr<World> world;
int inputsInWorld = 0;

// The demo user's token; a fresh world when an input has locked the demo user out for good.
std::string liveToken()
{
    if (!world || ++inputsInWorld > kInputsPerWorld) {
        world.reset();
        world = std::make_unique<World>();
        inputsInWorld = 0;
    }
    std::string token = world->token();
    if (token.empty()) {
        world = std::make_unique<World>();
        token = world->token();
    }
    require(!token.empty(), "the demo user signs in");
    return token;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string token = liveToken();
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    http::Request request = requestOf(text);
    if (request.headers.count("authorization") == 0)
        request.headers.emplace("authorization", "Bearer " + token);
    http::Response response;
    world->server().handle(request, response);
    world->server().settle();
    // With MIRVO_FUZZ_SHOW set, each answer is shown: which routes a seed reaches, and how.
    static const bool show = std::getenv("MIRVO_FUZZ_SHOW") != nullptr;
    if (show)
        std::fprintf(stderr, "%s %s -> %d %.200s\n", request.method.c_str(), request.path.c_str(), response.status,
                     response.body.c_str());
    require(response.status < 500, "no request is answered with a server error", std::string(text));
    if (request.path.starts_with("/api/")) {
        require(Json::accept(response.body), "an answer of the API is JSON", std::string(text));
    }
    return 0;
}
