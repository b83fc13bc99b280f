#include "server.h"

#include "crypto.h"
#include "database.h"
#include "housekeeping.h"
#include "http_json.h"
#include "outbox.h"
#include "rate_limiter.h"
#include "router.h"
#include "schema.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace mirvo::server {

namespace {

constexpr size_t kMaxBodyBytes = 1024 * 1024;

std::unique_ptr<httplib::Server> makeHttpServer(const ServerOptions &options)
{
    if (options.tlsCert.empty())
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    if (!server->is_valid())
        throw std::runtime_error("cannot load the TLS certificate or key");
    return server;
}

void registerDownloads(httplib::Server &http, const ServerOptions &options)
{
    http.Get("/downloads/latest.json", [&options](const httplib::Request &, httplib::Response &response) {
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
    migrate(*m_db);
    m_outbox = std::make_unique<Outbox>(m_options.effectiveOutboxDir(), m_options.quiet);
    m_limiter = std::make_unique<RateLimiter>(m_options.rateLimit);
    m_http = makeHttpServer(m_options);
    const int threads = m_options.threads;
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    m_http->set_payload_max_length(kMaxBodyBytes);
    // Without SO_REUSEPORT, which the library sets by default, a second server on a port in use
    // fails to bind instead of silently sharing the port.
    m_http->set_socket_options([](auto socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&yes), sizeof yes);
    });
    m_http->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            if (response.status == 413)
                writeError(response, validationError("body", "Το σώμα του αιτήματος ξεπερνά το 1 MB."));
            else if (response.status == 404)
                writeError(response, notFound());
            else
                writeError(response, ApiError(response.status, "ERROR", "Μη έγκυρο αίτημα."));
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_http->set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
    m_services = std::make_unique<Services>(Services{*m_db, m_options, *m_outbox, *m_limiter, {}});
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
    startHousekeeping();
}

Server::~Server()
{
    stop();
    stopHousekeeping();
}

void Server::startHousekeeping()
{
    constexpr std::chrono::hours kInterval{1};
    m_housekeeper = std::thread([this, kInterval] {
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
        m_stopping = true;
    }
    m_housekeepingWake.notify_all();
    if (m_housekeeper.joinable())
        m_housekeeper.join();
}

int Server::bind()
{
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(m_options.host);
    } else if (m_http->bind_to_port(m_options.host, m_options.port)) {
        m_port = m_options.port;
    }
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on " + m_options.host + ":" + std::to_string(m_options.port)
                                 + " (address in use or not available)");
    m_services->publicUrl = m_options.effectivePublicUrl(m_port);
    return m_port;
}

void Server::run()
{
    m_http->listen_after_bind();
}

int Server::start()
{
    const int port = bind();
    m_thread = std::thread([this] { run(); });
    return port;
}

void Server::stop()
{
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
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

} // namespace mirvo::server
