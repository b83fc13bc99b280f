/*
 * Serves HTTP over libmicrohttpd. On the daemon's polling thread, Dispatcher callbacks gather
 * headers, query arguments and the body into an Exchange, and they refuse oversized requests
 * early. The connection is then suspended and the exchange goes to a WorkerPool thread, which runs
 * the first matching route, marks the exchange answered and resumes the connection. The next
 * access call sends the response. completed frees the exchange and takes back its buffered body
 * bytes. start builds the workers before the daemon, and stop ends the workers before the daemon.
 */
#include "http_server.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace mirvo::server::http {

namespace {

// Header names are stored lowercased, so lookups lowercase the name too.
std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string firstValue(const std::multimap<std::string, std::string> &values, const std::string &name)
{
    const auto it = values.find(name);
    // An absent name gives an empty string, the same as an empty value.
    return it == values.end() ? std::string() : it->second;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string formDecoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A field without '=' gets an empty value, and "a&&b" also adds an entry with an empty key.
void addFormFields(std::string_view body, std::multimap<std::string, std::string> &params)
{
    while (!body.empty()) {
        const auto end = body.find('&');
        const std::string_view field = body.substr(0, end);
        const auto equals = field.find('=');
        params.emplace(formDecoded(field.substr(0, equals)),
                       equals == std::string_view::npos ? std::string() : formDecoded(field.substr(equals + 1)));
        body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    }
}

std::string addressText(const sockaddr *address)
{
    // Zero-filled, so a null address or another family gives an empty string.
    char text[INET6_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text, sizeof text);
    else if (address && address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, text, sizeof text);
    return text;
}

} // namespace

std::string Request::get_header_value(const std::string &name) const
{
    return firstValue(headers, lowerCase(name));
}

bool Request::has_param(const std::string &name) const
{
    return params.count(name) > 0;
}

std::string Request::get_param_value(const std::string &name) const
{
    return firstValue(params, name);
}

void Response::set_header(const std::string &name, const std::string &value)
{
    // Erasing first leaves one value per name.
    headers.erase(name);
    headers.emplace(name, value);
}

void Response::set_content(std::string content, const std::string &contentType)
{
    body = std::move(content);
    set_header("Content-Type", contentType);
}

// Runs handlers off the event loop, so that a slow one (password hashing) never holds up
// reading and writing on other connections.
class HttpServer::WorkerPool {
public:
    explicit WorkerPool(unsigned count)
    {
        // Threads start at once and wait on m_wake for jobs.
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    ~WorkerPool() { stop(); }

    // False once stopping: the caller answers by itself.
    bool submit(std::function<void()> job)
    {
        {
            // The stopping check and the push happen under one lock, so no job is queued after
            // stop has begun.
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return false;
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
        return true;
    }

    // Runs every job already submitted, then ends the threads.
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                // The wait returns on an empty queue only once stopping, so jobs already queued
                // still run before the thread exits.
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // The job runs outside the lock so other threads can take jobs meanwhile.
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

// One request on one connection, from its headers to its answer.
struct HttpServer::Exchange {
    Request request;
    Response response;
    // Atomic because a worker sets it while the polling thread reads it; handed is touched only by
    // the polling thread.
    std::atomic<bool> answered = false;
    bool handed = false;
};

// The callbacks of the event loop; they only collect, hand over and send.
struct Dispatcher {
    struct HeaderTally {
        size_t lines = 0;
        size_t bytes = 0;
        std::multimap<std::string, std::string> *headers;
    };

    static MHD_Result collectHeader(void *cls, MHD_ValueKind, const char *key, const char *value)
    {
        auto *tally = static_cast<HeaderTally *>(cls);
        ++tally->lines;
        // Adds 4 bytes per line for the separator and line end, close to the size on the wire.
        tally->bytes += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
        tally->headers->emplace(lowerCase(key), value ? value : "");
        return MHD_YES;
    }

    static MHD_Result collectArgument(void *cls, MHD_ValueKind, const char *key, const char *value)
    {
        // Arguments come from the URL query; form bodies are added later in handle.
        static_cast<Request *>(cls)->params.emplace(key, value ? value : "");
        return MHD_YES;
    }

    static MHD_Result send(HttpServer &server, MHD_Connection *connection, Response &response)
    {
        MHD_Response *reply
            = MHD_create_response_from_buffer(response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
        if (!reply)
            return MHD_NO;
        for (const auto &[name, value] : server.m_defaultHeaders)
            MHD_add_response_header(reply, name.c_str(), value.c_str());
        for (const auto &[name, value] : response.headers)
            MHD_add_response_header(reply, name.c_str(), value.c_str());
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
        // Dropping this reference after queuing leaves the reply with the connection.
        MHD_destroy_response(reply);
        return queued;
    }

    static MHD_Result refuse(HttpServer &server, MHD_Connection *connection, int status)
    {
        Response response;
        response.status = status;
        // The handler may fill in a body for the refusal status.
        if (server.m_refusal)
            server.m_refusal(response);
        return send(server, connection, response);
    }

    // Called with the headers, again with each piece of the body, and once more when the body is complete.
    static MHD_Result access(void *cls, MHD_Connection *connection, const char *url, const char *method, const char *,
                             const char *uploadData, size_t *uploadSize, void **state)
    {
        auto &server = *static_cast<HttpServer *>(cls);
        auto *exchange = static_cast<HttpServer::Exchange *>(*state);
        // Only the first call for a request has no state yet.
        if (!exchange)
            return begin(server, connection, url, method, state);
        if (*uploadSize > 0) {
            // A body without a declared length (chunked) is cut off at the limit: the connection closes.
            if (exchange->request.body.size() + *uploadSize > server.m_limits.maxBodyBytes
                || server.m_bufferedBodyBytes + *uploadSize > server.m_limits.maxBufferedBodyBytes)
                return MHD_NO;
            exchange->request.body.append(uploadData, *uploadSize);
            server.m_bufferedBodyBytes += *uploadSize;
            *uploadSize = 0;
            return MHD_YES;
        }
        // After a worker resumes the connection, the library calls again without data and the
        // answer goes out here.
        if (exchange->answered)
            return send(server, connection, exchange->response);
        // Either a handler is still running or a refusal is already queued.
        if (exchange->handed)
            return MHD_YES;
        return handOver(server, connection, *exchange);
    }

    // A declared length over the limit is refused before a byte of the body is read.
    static int refusalOf(const Limits &limits, const HeaderTally &tally, const std::string &contentLength)
    {
        if (tally.lines > limits.maxHeaderLines || tally.bytes > limits.maxHeaderBytes)
            return MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE;
        // At most 18 digits keeps stoull below 2^64, so it cannot throw. A non-numeric value such
        // as "12a" is refused as too large, and an empty one means no declared length.
        const bool digits = !contentLength.empty() && contentLength.size() <= 18
            && contentLength.find_first_not_of("0123456789") == std::string::npos;
        if (!contentLength.empty() && (!digits || std::stoull(contentLength) > limits.maxBodyBytes))
            return MHD_HTTP_CONTENT_TOO_LARGE;
        return 0;
    }

    static MHD_Result begin(HttpServer &server, MHD_Connection *connection, const char *url, const char *method,
                            void **state)
    {
        // *state owns the exchange from here until completed deletes it.
        auto exchange = std::make_unique<HttpServer::Exchange>();
        Request &request = exchange->request;
        request.method = method;
        request.path = url;
        HeaderTally tally{0, 0, &request.headers};
        MHD_get_connection_values(connection, MHD_HEADER_KIND, collectHeader, &tally);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collectArgument, &request);
        const auto *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        request.remote_addr = addressText(info ? info->client_addr : nullptr);
        const int refusal = refusalOf(server.m_limits, tally, request.get_header_value("Content-Length"));
        // A refused request is marked handed so no handler ever runs for it.
        exchange->handed = refusal != 0;
        *state = exchange.release();
        return refusal ? refuse(server, connection, refusal) : MHD_YES;
    }

    static MHD_Result handOver(HttpServer &server, MHD_Connection *connection, HttpServer::Exchange &exchange)
    {
        exchange.handed = true;
        // Suspending before submitting ensures the worker's resume can never come first.
        MHD_suspend_connection(connection);
        // References are captured; the exchange lives until completed, which follows the resume.
        const bool queued = server.m_workers->submit([&server, &exchange, connection] {
            server.handle(exchange.request, exchange.response);
            exchange.answered = true;
            MHD_resume_connection(connection);
        });
        if (queued)
            return MHD_YES;
        // The pool is stopping, so the request is answered 503 without running a handler.
        MHD_resume_connection(connection);
        exchange.response.status = MHD_HTTP_SERVICE_UNAVAILABLE;
        exchange.answered = true;
        return MHD_YES;
    }

    static void completed(void *cls, MHD_Connection *, void **state, MHD_RequestTerminationCode)
    {
        const std::unique_ptr<HttpServer::Exchange> exchange(static_cast<HttpServer::Exchange *>(*state));
        *state = nullptr;
        if (exchange)
            static_cast<HttpServer *>(cls)->m_bufferedBodyBytes -= exchange->request.body.size();
    }
};

HttpServer::HttpServer(Limits limits)
    : m_limits(limits)
{
}

HttpServer::~HttpServer()
{
    stop();
}

void HttpServer::route(const std::string &method, const std::string &pattern, Handler handler)
{
    // The pattern is compiled once, and routes are tried in registration order.
    m_routes.push_back({method, std::regex(pattern), std::move(handler)});
}

void HttpServer::handle(Request &request, Response &response) const
{
    // Form bodies become params; the prefix match allows parameters after ';'.
    if (lowerCase(request.get_header_value("Content-Type")).rfind("application/x-www-form-urlencoded", 0) == 0)
        addFormFields(request.body, request.params);
    for (const auto &route : m_routes) {
        // The whole path must match, and the first matching route wins with its captures left in
        // request.matches.
        if (route.method == request.method && std::regex_match(request.path, request.matches, route.pattern)) {
            route.handler(request, response);
            return;
        }
    }
    // Cleared so the fallback sees no captures left by failed attempts.
    request.matches = std::smatch();
    if (m_notFound)
        m_notFound(request, response);
    else
        response.status = 404;
}

void HttpServer::setNotFoundHandler(Handler handler)
{
    m_notFound = std::move(handler);
}

void HttpServer::setRefusalHandler(std::function<void(Response &)> handler)
{
    m_refusal = std::move(handler);
}

void HttpServer::setDefaultHeaders(std::multimap<std::string, std::string> headers)
{
    m_defaultHeaders = std::move(headers);
}

int HttpServer::start(const std::string &host, int port, const TlsFiles *tls)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error("cannot resolve " + host);
    // The address list is freed on every exit, throws included.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);

    // Suspend and resume must be enabled for handOver to work.
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    if (address->ai_family == AF_INET6)
        flags |= MHD_USE_IPv6;
    if (tls)
        flags |= MHD_USE_TLS;
    // Workers must exist before the daemon, since the first request can be handed over at once.
    m_workers = std::make_unique<WorkerPool>(m_limits.workers);
    const auto option = [](MHD_OPTION name, intptr_t value, void *pointer = nullptr) {
        return MHD_OptionItem{name, value, pointer};
    };
    std::vector<MHD_OptionItem> options{
        option(MHD_OPTION_SOCK_ADDR, 0, address->ai_addr),
        option(MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Dispatcher::completed), this),
        option(MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(m_limits.connectionMemoryBytes)),
        option(MHD_OPTION_CONNECTION_TIMEOUT, m_limits.idleTimeoutSeconds),
        option(MHD_OPTION_CONNECTION_LIMIT, m_limits.maxConnections),
        option(MHD_OPTION_PER_IP_CONNECTION_LIMIT, m_limits.maxConnectionsPerAddress),
    };
    if (tls) {
        options.push_back(option(MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(tls->certificate.c_str())));
        options.push_back(option(MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(tls->key.c_str())));
    }
    options.push_back(option(MHD_OPTION_END, 0));
    m_daemon = MHD_start_daemon(flags, static_cast<uint16_t>(port), nullptr, nullptr, &Dispatcher::access, this,
                                MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!m_daemon) {
        // A failed start leaves no worker threads behind.
        m_workers.reset();
        throw std::runtime_error(tls ? "cannot listen on " + host + ":" + service
                                         + " (address in use, or the TLS certificate or key is not valid)"
                                     : "cannot listen on " + host + ":" + service
                                         + " (address in use or not available)");
    }
    const auto *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    // The port comes from the daemon, so port 0 returns the port actually bound.
    return info ? info->port : port;
}

void HttpServer::stop()
{
    // Handlers still running resume their connections; only then may the loop close them.
    if (m_workers)
        m_workers->stop();
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
    // Reset so a second call, such as the destructor's, stops nothing twice.
    m_daemon = nullptr;
    m_workers.reset();
}

} // namespace mirvo::server::http
