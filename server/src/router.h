#pragma once

#include "http_json.h"
#include "options.h"
#include "slow_work.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace mirvo::server::http {
class HttpServer;
}

namespace mirvo::server {

class Database;
class DeferredWork;
class Outbox;
class RateLimiter;

struct Services {
    Database &db;
    const ServerOptions &options;
    Outbox &outbox;
    RateLimiter &limiter;
    SlowWork &slowWork;
    DeferredWork &deferredWork;
    std::string publicUrl;
};

// One request on its way through a handler.
struct Call {
    Call(const http::Request &incoming, http::Response &outgoing, Services &shared);

    const http::Request &request;
    http::Response &response;
    Services &services;
    Database &db;
    std::int64_t now = 0;
    std::string today;
    std::string ip;
    std::int64_t userId = 0; // signed-in routes only
    std::int64_t sessionId = 0; // signed-in routes only
    int status = 200;

    const Json &body();
    std::string userAgent() const;
    // The path's first captured group as a row id; 404 when it is not one.
    std::int64_t pathId(int group = 1) const;
    std::optional<std::string> query(const std::string &name) const;

    // Runs slow work that touches no table (password hashing) without the database lock and at
    // lower priority, so that other users' requests go on meanwhile. Whatever was read before may
    // have changed after it.
    template<typename Work>
    auto outsideLock(Work &&work)
    {
        m_lock->unlock();
        struct Relock {
            std::unique_lock<std::mutex> *lock;
            ~Relock() { lock->lock(); }
        } relock{m_lock};
        return services.slowWork.run(std::forward<Work>(work));
    }

    // Runs `work` after the answer has gone, with a call of the same client and instant, under the
    // database lock (it must not leave it). Whatever it needs of the request it takes along.
    void afterAnswer(std::function<void(Call &)> work);

private:
    friend class Router;
    std::optional<Json> m_body;
    std::unique_lock<std::mutex> *m_lock = nullptr;
};

using Handler = std::function<Json(Call &)>;
using PageHandler = std::function<void(Call &)>;

enum class Method { Get, Post, Put, Patch, Delete };

class Router {
public:
    Router(http::HttpServer &server, Services &services);

    // A route without a token; a non-empty `rateBucket` limits requests per client address.
    void open(Method method, const std::string &pattern, Handler handler, std::string rateBucket = {});
    // A route that needs a live access token; refused with 401 "TOKEN_INVALID" otherwise.
    void signedIn(Method method, const std::string &pattern, Handler handler, std::string rateBucket = {});
    // A route that writes its own (HTML) answer.
    void page(Method method, const std::string &pattern, PageHandler handler, std::string rateBucket = {});

private:
    void add(Method method, const std::string &pattern, std::function<void(Call &)> body);

    http::HttpServer &m_server;
    Services &m_services;
};

void registerAuthRoutes(Router &router);
void registerPageRoutes(Router &router);
void registerMeRoutes(Router &router);
void registerMfaRoutes(Router &router);
void registerAccountRoutes(Router &router);
void registerCategoryRoutes(Router &router);
void registerTransactionRoutes(Router &router);
void registerSubscriptionRoutes(Router &router);
void registerSummaryRoutes(Router &router);

} // namespace mirvo::server
