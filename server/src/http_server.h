#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

struct MHD_Daemon;

namespace mirvo::server::http {

// What a handler sees of a request. Header names are kept in lower case.
struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::string remote_addr;
    std::multimap<std::string, std::string> headers;
    std::multimap<std::string, std::string> params; // query, and a form body's fields
    std::smatch matches;

    std::string get_header_value(const std::string &name) const;
    bool has_param(const std::string &name) const;
    std::string get_param_value(const std::string &name) const;
};

struct Response {
    int status = 200;
    std::string body;
    std::multimap<std::string, std::string> headers;

    void set_header(const std::string &name, const std::string &value);
    void set_content(std::string content, const std::string &contentType);
};

using Handler = std::function<void(const Request &, Response &)>;

// Bounds that hold however clients behave; each refusal answers or closes before reading more.
struct Limits {
    size_t maxBodyBytes = 1024 * 1024;
    // Bodies of all connections together, so that many slow uploads cannot add up to gigabytes.
    size_t maxBufferedBodyBytes = 64 * 1024 * 1024;
    size_t maxHeaderLines = 100;
    size_t maxHeaderBytes = 16 * 1024;
    // Per connection, for the request line, headers and read buffer together.
    size_t connectionMemoryBytes = 32 * 1024;
    unsigned idleTimeoutSeconds = 15;
    unsigned maxConnections = 4000;
    unsigned maxConnectionsPerAddress = 1000;
    unsigned workers = 8;
};

struct TlsFiles {
    std::string certificate; // PEM text
    std::string key;
};

// An HTTP/1.1 server on an event loop: idle and slow connections cost a little memory each, never a
// thread; complete requests are handed to a small pool of workers, which run the handlers.
class HttpServer {
public:
    explicit HttpServer(Limits limits);
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;
    ~HttpServer();

    // Routes are tried in the order added; the path must match `pattern` whole.
    void route(const std::string &method, const std::string &pattern, Handler handler);
    // Answers one complete request, as a worker does for each that arrives: a form body's fields join
    // the parameters, then the first route that takes it runs (or the answer for paths no route takes).
    void handle(Request &request, Response &response) const;
    // Answers for paths that no route takes.
    void setNotFoundHandler(Handler handler);
    // Answers when a request breaks a limit (`status` 413 or 431 already set).
    void setRefusalHandler(std::function<void(Response &)> handler);
    void setDefaultHeaders(std::multimap<std::string, std::string> headers);

    // Starts listening and serving; port 0 picks a free one. Returns the port; throws when it cannot.
    int start(const std::string &host, int port, const TlsFiles *tls = nullptr);
    // Stops accepting, lets running handlers finish, then closes every connection.
    void stop();

    struct Exchange;
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

private:
    friend struct Dispatcher;
    class WorkerPool;

    Limits m_limits;
    std::vector<Route> m_routes;
    Handler m_notFound;
    std::function<void(Response &)> m_refusal;
    std::multimap<std::string, std::string> m_defaultHeaders;
    std::unique_ptr<WorkerPool> m_workers;
    std::atomic<size_t> m_bufferedBodyBytes = 0;
    MHD_Daemon *m_daemon = nullptr;
};

} // namespace mirvo::server::http
