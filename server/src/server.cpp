/*
 * Builds every part of the server in its constructor, each after the parts it holds references to:
 * crypto, database and schema, outbox, limiters, worker threads, TLS files, the HTTP layer,
 * deferred work, the shared Services, and then the routes. bind starts listening and fills in the
 * public address; run only blocks until stop. An hourly housekeeping thread purges expired rows
 * under the database mutex. The destructor stops the HTTP layer first and then joins that thread.
 */
#include "server.h"

#include "crypto.h"
#include "database.h"
#include "deferred_work.h"
#include "housekeeping.h"
#include "http_json.h"
#include "outbox.h"
#include "rate_limiter.h"
#include "router.h"
#include "schema.h"

#include "http_server.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace mirvo::server {

namespace {

// A missing or unreadable file leaves the stream failed, which becomes an exception naming which
// TLS file it was.
std::string readTextFile(const std::string &path, const char *what)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    if (!file)
        throw std::runtime_error(std::string("cannot read the TLS ") + what + " " + path);
    return content.str();
}

http::Limits limitsOf(const ServerOptions &options)
{
    http::Limits limits;
    limits.workers = static_cast<unsigned>(options.threads);
    return limits;
}

// Refusals of the HTTP layer itself (a body or headers over the limits) in the usual envelope.
void writeRefusal(http::Response &response)
{
    // A 413 is answered as a validation error on the field "body"; any other refusal keeps its
    // status under the generic code "ERROR".
    if (response.status == 413)
        writeError(response, validationError("body", "Το σώμα του αιτήματος ξεπερνά το 1 MB."));
    else
        writeError(response, ApiError(response.status, "ERROR", "Μη έγκυρο αίτημα."));
}

void registerDownloads(http::HttpServer &server, const ServerOptions &options)
{
    // The file is read on every request, so replacing it takes effect without a restart; an empty
    // path or an unreadable file gives 404.
    server.route("GET", "/downloads/latest.json", [&options](const http::Request &, http::Response &response) {
        std::ifstream file(options.releaseFile, std::ios::binary);
        if (options.releaseFile.empty() || !file) {
            writeError(response, notFound());
            return;
        }
        std::ostringstream content;
        content << file.rdbuf();
        response.set_content(content.str(), "application/json; charset=utf-8");
    });
}

} // namespace

Server::Server(ServerOptions options)
    : m_options(std::move(options))
{
    initCrypto();
    m_db = std::make_unique<Database>(m_options.databasePath);
    // The schema must exist before any later part or route touches the tables.
    migrate(*m_db);
    m_outbox = std::make_unique<Outbox>(m_options.effectiveOutboxDir(), m_options.quiet);
    m_limiter = std::make_unique<RateLimiter>(m_options.rateLimit);
    // hardware_concurrency may report 0, so at least one slow-work thread is started.
    m_slowWork = std::make_unique<SlowWork>(std::max(1u, std::thread::hardware_concurrency()));
    // TLS is used only when a certificate path is set; the key is then read as well, and an
    // unreadable key throws.
    if (!m_options.tlsCert.empty()) {
        m_tls = std::make_unique<http::TlsFiles>(
            http::TlsFiles{readTextFile(m_options.tlsCert, "certificate"), readTextFile(m_options.tlsKey, "key")});
    }
    m_http = std::make_unique<http::HttpServer>(limitsOf(m_options));
    m_http->setNotFoundHandler(
        [](const http::Request &, http::Response &response) { writeError(response, notFound()); });
    m_http->setRefusalHandler(writeRefusal);
    m_http->setDefaultHeaders({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
    m_deferredWork = std::make_unique<DeferredWork>(*m_db);
    // Services holds references to the objects built above, so they must exist first; publicUrl is
    // set only in bind.
    m_services = std::make_unique<Services>(
        Services{*m_db, m_options, *m_outbox, *m_limiter, *m_slowWork, *m_deferredWork, {}});
    m_router = std::make_unique<Router>(*m_http, *m_services);
    registerAuthRoutes(*m_router);
    registerPageRoutes(*m_router);
    registerMeRoutes(*m_router);
    registerMfaRoutes(*m_router);
    registerAccountRoutes(*m_router);
    registerCategoryRoutes(*m_router);
    registerTransactionRoutes(*m_router);
    registerSubscriptionRoutes(*m_router);
    registerSummaryRoutes(*m_router);
    registerDownloads(*m_http, m_options);
    // Started last, so the first purge, which runs at once, sees a migrated database.
    startHousekeeping();
}

Server::~Server()
{
    // Requests stop first; the housekeeping thread is joined afterwards.
    stop();
    stopHousekeeping();
}

void Server::startHousekeeping()
{
    constexpr std::chrono::hours kInterval{1};
    // Purges at once and then once an hour. A failed purge is logged and the loop goes on;
    // wait_for returns true only when m_stopping is set, which ends the loop.
    m_housekeeper = std::thread([this, kInterval] {
        // This mutex stays held during a purge, so stopHousekeeping waits for a running purge to
        // finish before it can set m_stopping.
        std::unique_lock wait(m_housekeepingMutex);
        do {
            try {
                const std::lock_guard lock(m_db->mutex());
                purgeExpired(*m_db, m_options.clock.nowSeconds());
            } catch (const std::exception &error) {
                std::cerr << "mirvo-server: purging expired rows failed: " << error.what() << std::endl;
            }
        } while (!m_housekeepingWake.wait_for(wait, kInterval, [this] { return m_stopping; }));
    });
}

void Server::stopHousekeeping()
{
    {
        const std::lock_guard lock(m_housekeepingMutex);
        // Setting the flag under the mutex means the thread cannot check the predicate, miss the
        // change and then sleep for a full hour.
        m_stopping = true;
    }
    m_housekeepingWake.notify_all();
    if (m_housekeeper.joinable())
        m_housekeeper.join();
}

int Server::bind()
{
    // The returned port is the real one, which differs from m_options.port when that is 0.
    const int port = m_http->start(m_options.host, m_options.port, m_tls.get());
    // Handlers read the public address under the database lock.
    const std::lock_guard lock(m_db->mutex());
    m_port = port;
    m_services->publicUrl = m_options.effectivePublicUrl(m_port);
    return m_port;
}

void Server::run()
{
    std::unique_lock lock(m_runMutex);
    // The predicate covers a stop() that came before run(), so run then returns at once.
    m_stopped.wait(lock, [this] { return m_stopRequested; });
}

int Server::start()
{
    return bind();
}

void Server::stop()
{
    {
        const std::lock_guard lock(m_runMutex);
        m_stopRequested = true;
    }
    m_stopped.notify_all();
    m_http->stop();
}

const std::string &Server::publicUrl() const
{
    return m_services->publicUrl;
}

Database &Server::database()
{
    return *m_db;
}

Outbox &Server::outbox()
{
    return *m_outbox;
}

void Server::handle(http::Request &request, http::Response &response)
{
    // The request goes through the same HTTP routes and handlers as a socket request would.
    m_http->handle(request, response);
}

void Server::settle()
{
    const std::lock_guard lock(m_db->mutex());
    // Deferred jobs run under the database mutex, like request handlers.
    m_deferredWork->runWaiting();
}

} // namespace mirvo::server
