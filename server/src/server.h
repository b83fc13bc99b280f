#pragma once

#include "options.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mirvo::server::http {
class HttpServer;
struct Request;
struct Response;
struct TlsFiles;
} // namespace mirvo::server::http

namespace mirvo::server {

class Database;
class DeferredWork;
class Outbox;
class RateLimiter;
class SlowWork;
struct Services;
class Router;

// The whole server: database, routes and the listening socket. main() and the tests use it alike.
class Server {
public:
    // Opens (and creates) the database; throws when it cannot.
    explicit Server(ServerOptions options);
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    ~Server();

    // Binds the listening socket (port 0 picks a free one) and returns the port; throws when it cannot.
    int bind();
    // Blocks until stop(); serving runs on threads of its own from bind() on.
    void run();
    // bind() for callers that do not wait in run() (tests); returns the port.
    int start();
    void stop();

    int port() const { return m_port; }
    const std::string &publicUrl() const;
    Database &database();
    Outbox &outbox();
    // Answers one request without any socket, through the same routes as the listening server.
    void handle(http::Request &request, http::Response &response);
    // Runs the work that answers given so far have left (tests look at mails and tables after it).
    void settle();
    const ServerOptions &options() const { return m_options; }

private:
    void startHousekeeping();
    void stopHousekeeping();

    ServerOptions m_options;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Outbox> m_outbox;
    std::unique_ptr<RateLimiter> m_limiter;
    std::unique_ptr<SlowWork> m_slowWork;
    std::unique_ptr<http::TlsFiles> m_tls;
    std::unique_ptr<http::HttpServer> m_http;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<Router> m_router;
    // Destroyed first, while the database and the outbox its jobs use are still there.
    std::unique_ptr<DeferredWork> m_deferredWork;
    std::mutex m_runMutex;
    std::condition_variable m_stopped;
    bool m_stopRequested = false;
    std::thread m_housekeeper;
    std::mutex m_housekeepingMutex;
    std::condition_variable m_housekeepingWake;
    bool m_stopping = false;
    int m_port = 0;
};

} // namespace mirvo::server
