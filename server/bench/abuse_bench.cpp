// Figures of the server under abuse, on 127.0.0.1 only, every loop bounded in count and time:
// a signed-in user's GET /me beside 500 slow connections and beside strangers' sign-ins from six
// addresses, memory while oversized bodies and headers arrive, the size of a many-range answer,
// the times of registration, reset and sign-in for known and unknown addresses (and of the request
// after them), and the cost of durable commits.
#include "crypto.h"
#include "database.h"
#include "server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace mirvo::server;
using Json = nlohmann::json;
using Stopwatch = std::chrono::steady_clock;

namespace {

// Every signed-in user registers with this password, and the known-address runs reuse it.
constexpr const char *kPassword = "correct horse battery";

double millisecondsSince(Stopwatch::time_point start)
{
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

long residentMegabytes()
{
    // /proc/self/statm gives the total size and then the resident size, both in pages. The result
    // is for this whole process, which hosts the server too, and integer division rounds down to
    // whole megabytes.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

struct Figures {
    double median = 0;
    double worst = 0;
};

// Taken by value, so sorting leaves the caller's samples alone. The median is the upper middle
// element for even counts (index 10 of 20), and an empty list gives zeros.
Figures figuresOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? Figures{} : Figures{samples[samples.size() / 2], samples.back()};
}

int rawConnection(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The five-second send timeout makes a send that is blocked on a full buffer fail, which ends
    // pour's loop instead of hanging.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    return fd;
}

// Sends up to `total` bytes made by `piece`; returns how many the server took before closing.
size_t pour(int fd, const std::string &head, const std::string &piece, size_t total)
{
    size_t sent = 0;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return rather than a SIGPIPE
    // that would end the process.
    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) <= 0)
        return 0;
    // Counts only the pieces, not the head, and can pass total by up to one piece.
    while (sent < total) {
        const ssize_t done = ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (done <= 0)
            break;
        sent += static_cast<size_t>(done);
    }
    return sent;
}

class Bench {
public:
    explicit Bench(PasswordCost cost)
    {
        // A random suffix gives each Bench its own directory for the database and outbox.
        m_dir = std::filesystem::temp_directory_path() / ("mirvo-abuse-" + randomToken().substr(0, 8));
        std::filesystem::create_directories(m_dir);
        ServerOptions options;
        // Port 0 lets the system choose a free port; the port that start returns is the one used
        // from then on.
        options.port = 0;
        options.databasePath = (m_dir / "mirvo.db").string();
        options.outboxDir = (m_dir / "outbox").string();
        options.quiet = true;
        options.passwordCost = cost;
        // Loopback is named as the proxy, so the X-Forwarded-For headers sent in signInsBeside can
        // mark six separate sources.
        options.trustedProxy = "127.0.0.1";
        options.rateLimit = {100000, 60};
        m_server = std::make_unique<Server>(options);
        m_port = m_server->start();
    }
    ~Bench()
    {
        // The server is stopped and released before its directory, which holds the database file,
        // is removed.
        m_server->stop();
        m_server.reset();
        std::filesystem::remove_all(m_dir);
    }

    httplib::Client client() const
    {
        // A fresh client on each call, with a 30-second read timeout so slow answers are still
        // measured.
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(30, 0);
        return client;
    }

    httplib::Result post(const std::string &path, const Json &body, const httplib::Headers &headers = {}) const
    {
        return client().Post(path, headers, body.dump(), "application/json");
    }

    // A confirmed, signed-in user: its access token.
    std::string signedIn(const std::string &email)
    {
        post("/api/v1/auth/register", {{"email", email}, {"password", kPassword}});
        // The server settles before the database is touched directly under its mutex.
        m_server->settle();
        {
            const std::lock_guard lock(m_server->database().mutex());
            // Confirms the address by setting email_verified_at directly instead of following a
            // confirmation message.
            m_server->database().run("UPDATE users SET email_verified_at = 0 WHERE email = ?", email);
        }
        const auto answer = post("/api/v1/auth/login", {{"email", email}, {"password", kPassword}});
        // Takes the token from the envelope's data.accessToken.
        return Json::parse(answer->body)["data"]["accessToken"];
    }

    Figures meTimes(const std::string &token, int count) const
    {
        std::vector<double> samples;
        auto http = client();
        for (int i = 0; i < count; ++i) {
            const auto start = Stopwatch::now();
            const auto answer = http.Get("/api/v1/me", {{"Authorization", "Bearer " + token}});
            // A failed or non-200 request counts as 1e9 ms, so it shows up as the worst time and
            // pulls the median up.
            samples.push_back(answer && answer->status == 200 ? millisecondsSince(start) : 1e9);
        }
        return figuresOf(samples);
    }

    int port() const { return m_port; }
    Server &server() { return *m_server; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<Server> m_server;
    int m_port = 0;
};

void slowConnections()
{
    Bench bench(PasswordCost::minimal());
    const std::string token = bench.signedIn("slow@example.org");
    std::vector<int> slow;
    // Each of the 500 connections sends a request line and an unfinished header, then stays open
    // while /me is timed.
    for (int i = 0; i < 500; ++i) {
        slow.push_back(rawConnection(bench.port()));
        const std::string start = "GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        ::send(slow.back(), start.data(), start.size(), MSG_NOSIGNAL);
    }
    const Figures me = bench.meTimes(token, 20);
    std::printf("GET /me beside 500 slow connections: median %.1f ms, worst %.1f ms\n", me.median, me.worst);
    for (int fd : slow)
        ::close(fd);
}

void oversizedInput()
{
    Bench bench(PasswordCost::minimal());
    const long before = residentMegabytes();
    const std::string chunk = "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
    const int chunked = rawConnection(bench.port());
    const size_t chunkedSent = pour(chunked,
                                    "POST /api/v1/auth/refresh HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                    "application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
                                    chunk, 400u << 20);
    ::close(chunked);
    const int headers = rawConnection(bench.port());
    const size_t headersSent = pour(headers, "GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\n",
                                    "X-Filler: " + std::string(1000, 'v') + "\r\n", 190u << 20);
    ::close(headers);
    std::printf("400 MB chunked body: %.1f MB taken before the server closed; 190 MB of header lines: %.1f MB taken; "
                "server process memory %ld -> %ld MB\n",
                chunkedSent / 1048576.0, headersSent / 1048576.0, before, residentMegabytes());
}

void manyRanges()
{
    Bench bench(PasswordCost::minimal());
    const std::string token = bench.signedIn("range@example.org");
    auto http = bench.client();
    // Three hundred transactions give the export enough body for the ranges to matter.
    for (int i = 0; i < 300; ++i) {
        bench.post("/api/v1/transactions",
                   {{"type", "income"}, {"date", "2026-01-01"}, {"amountCents", 100}, {"description", "Μισθός"}},
                   {{"Authorization", "Bearer " + token}});
    }
    // "bytes=0-" plus 1000 copies of ",0-" makes 1001 ranges, each covering the whole body.
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 1000; ++i)
        ranges += ",0-";
    const auto ranged = http.Get("/api/v1/me/export", {{"Authorization", "Bearer " + token}, {"Range", ranges}});
    const auto whole = http.Get("/api/v1/me/export", {{"Authorization", "Bearer " + token}});
    std::printf("GET /me/export with 1001 ranges: %zu bytes (status %d); the export itself: %zu bytes\n",
                ranged ? ranged->body.size() : 0, ranged ? ranged->status : 0, whole ? whole->body.size() : 0);
}

void signInsBeside()
{
    // The interactive cost makes each stranger's sign-in expensive enough to compete with /me.
    Bench bench(PasswordCost::interactive());
    const std::string token = bench.signedIn("owner@example.org");
    const Figures quiet = bench.meTimes(token, 20);
    std::atomic<bool> running = true;
    std::vector<std::thread> strangers;
    for (int source = 0; source < 6; ++source) {
        // Each thread captures bench by reference; all of them are joined before bench is
        // destroyed. Each stops after 20 seconds or once running turns false.
        strangers.emplace_back([&, source] {
            int attempt = 0;
            const auto until = Stopwatch::now() + std::chrono::seconds(20);
            while (running && Stopwatch::now() < until) {
                bench.post("/api/v1/auth/login",
                           {{"email", "guess" + std::to_string(attempt++) + "@example.org"}, {"password", "wrong"}},
                           {{"X-Forwarded-For", "10.0.0." + std::to_string(source)}});
            }
        });
    }
    // Gives the strangers a 300 ms head start before /me is timed under load.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Figures busy = bench.meTimes(token, 40);
    running = false;
    for (auto &stranger : strangers)
        stranger.join();
    std::printf("GET /me alone: median %.1f ms, worst %.1f ms; beside sign-ins from 6 addresses (argon2id "
                "interactive): median %.1f ms, worst %.1f ms\n",
                quiet.median, quiet.worst, busy.median, busy.worst);
}

struct AnswerAndNext {
    double answer = 0;
    double next = 0;
};

// One request on a server with nothing left over from earlier ones, and right after its answer a
// cheap request that needs the database: that one waits for whatever the first left for later.
AnswerAndNext answerAndNext(Bench &bench, const std::string &path, const Json &body)
{
    // Settling first keeps leftovers from earlier requests out of both figures.
    bench.server().settle();
    auto start = Stopwatch::now();
    bench.post(path, body);
    const double answer = millisecondsSince(start);
    start = Stopwatch::now();
    // An unknown refresh token gives a cheap request that still goes to the database.
    bench.post("/api/v1/auth/refresh", {{"refreshToken", "none"}});
    return {answer, millisecondsSince(start)};
}

// The same request for a registered address and for new ones, alternating.
void knownAndUnknownTimes(Bench &bench, const std::string &path, const std::string &password, int count)
{
    std::vector<double> known;
    std::vector<double> unknown;
    std::vector<double> afterKnown;
    std::vector<double> afterUnknown;
    for (int i = 0; i < count; ++i) {
        const AnswerAndNext forKnown
            = answerAndNext(bench, path, {{"email", "known@example.org"}, {"password", password}});
        known.push_back(forKnown.answer);
        afterKnown.push_back(forKnown.next);
        // The path length (21, 28 and 18 for the three paths) keeps new addresses distinct between
        // runs, and i keeps them distinct within a run.
        const std::string email = "new" + std::to_string(path.size()) + "-" + std::to_string(i) + "@example.org";
        const AnswerAndNext forUnknown = answerAndNext(bench, path, {{"email", email}, {"password", password}});
        unknown.push_back(forUnknown.answer);
        afterUnknown.push_back(forUnknown.next);
    }
    std::printf("%s (%d each): registered address median %.1f ms, unknown address median %.1f ms; "
                "a request right after: median %.1f ms, %.1f ms\n",
                path.c_str(), count, figuresOf(known).median, figuresOf(unknown).median, figuresOf(afterKnown).median,
                figuresOf(afterUnknown).median);
}

void knownAndUnknownAddresses()
{
    Bench bench(PasswordCost::interactive());
    // Registered and signed in first, so the "known" requests hit an existing account; registering
    // it again exercises the duplicate case.
    bench.signedIn("known@example.org");
    knownAndUnknownTimes(bench, "/api/v1/auth/register", kPassword, 15);
    knownAndUnknownTimes(bench, "/api/v1/auth/forgot-password", kPassword, 30);
    // Wrong passwords, fewer than the five that pause an address for a source.
    knownAndUnknownTimes(bench, "/api/v1/auth/login", "not the password", 4);
}

void durableCommits()
{
    // Each mode gets a fresh server and database, so the second run starts with no leftover data.
    for (const char *mode : {"NORMAL", "FULL"}) {
        Bench bench(PasswordCost::minimal());
        const std::string token = bench.signedIn("sync@example.org");
        {
            const std::lock_guard lock(bench.server().database().mutex());
            bench.server().database().exec(std::string("PRAGMA synchronous=") + mode);
        }
        auto http = bench.client();
        const Json body{{"type", "income"}, {"date", "2026-01-01"}, {"amountCents", 100}, {"description", "x"}};
        constexpr int kCount = 300;
        // Times 300 sequential posts over one client and reports the mean per request.
        const auto start = Stopwatch::now();
        for (int i = 0; i < kCount; ++i)
            http.Post("/api/v1/transactions", {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
        std::printf("POST /transactions with synchronous=%s: %.2f ms each (%d requests)\n", mode,
                    millisecondsSince(start) / kCount, kCount);
    }
}

} // namespace

int main()
{
    // Crypto is set up before any Bench, since each Bench's constructor calls randomToken.
    initCrypto();
    // Each test builds and tears down its own server, so none inherits another's state.
    slowConnections();
    oversizedInput();
    manyRanges();
    signInsBeside();
    knownAndUnknownAddresses();
    durableCommits();
    return 0;
}
