/*
 * Wraps each handler as an HTTP route. add builds a Call, resolves the client address, takes the
 * database lock, runs work that earlier answers left pending, stamps the time, and turns ApiError
 * and any other exception into an error answer. open, signedIn and page add a per-client rate
 * limit on top, and then either a bearer-token check with due-charge booking and a JSON answer, or
 * a page that writes its own answer. A Call gives handlers a lazily parsed body, path ids and
 * query values, and lets them drop the lock for slow work or queue work for after the answer.
 */
#include "router.h"

#include "charges.h"
#include "database.h"
#include "deferred_work.h"
#include "rate_limiter.h"
#include "sessions.h"

#include "http_server.h"

#include <iostream>

namespace mirvo::server {

Call::Call(const http::Request &incoming, http::Response &outgoing, Services &shared)
    : request(incoming)
    , response(outgoing)
    , services(shared)
    , db(shared.db)
{
}

const Json &Call::body()
{
    // The body is parsed at most once per Call and then cached. If parseBody throws, m_body stays
    // empty, so a later call tries the parse again.
    if (!m_body)
        m_body = parseBody(request);
    return *m_body;
}

std::string Call::userAgent() const
{
    return request.get_header_value("User-Agent");
}

// Accepts only 1 to 18 plain digits, which keeps the accumulation below the int64 limit. A sign or
// any other character gives 404, and "007" reads as 7.
std::int64_t Call::pathId(int group) const
{
    const std::string text = request.matches[group].str();
    if (text.empty() || text.size() > 18)
        throw notFound();
    std::int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            throw notFound();
        id = id * 10 + (c - '0');
    }
    return id;
}

std::optional<std::string> Call::query(const std::string &name) const
{
    if (!request.has_param(name))
        return std::nullopt;
    return request.get_param_value(name);
}

void Call::afterAnswer(std::function<void(Call &)> work)
{
    Services &shared = services;
    // The lambda copies ip, now and today and keeps a reference to the shared services, not to the
    // request or the response. The later Call gets an empty request, so the work sees no
    // parameters or body of the original request.
    shared.deferredWork.post([&shared, ip = ip, now = now, today = today, work = std::move(work)] {
        const http::Request answered;
        http::Response unused;
        Call later(answered, unused, shared);
        later.ip = ip;
        later.now = now;
        later.today = today;
        work(later);
    });
}

Router::Router(http::HttpServer &server, Services &services)
    : m_server(server)
    , m_services(services)
{
}

namespace {

bool looksLikeAddress(std::string_view text)
{
    return !text.empty() && text.size() <= 45
        && text.find_first_not_of("0123456789abcdefABCDEF.:") == std::string_view::npos;
}

// The client's address: the connecting peer, or, when that is the trusted proxy, the address the
// proxy appended last to X-Forwarded-For (earlier entries come from the client and prove nothing).
std::string clientAddress(const http::Request &request, const ServerOptions &options)
{
    // Without a configured proxy, or when the peer is not that proxy, the peer address is used.
    // With no comma in the header, rfind returns npos, and npos + 1 wraps to 0, so the whole
    // header is taken. A missing header gives an empty text, which fails looksLikeAddress, so the
    // peer is used.
    if (options.trustedProxy.empty() || request.remote_addr != options.trustedProxy)
        return request.remote_addr;
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    const std::string last = trimmed(forwarded.substr(forwarded.rfind(',') + 1));
    return looksLikeAddress(last) ? last : request.remote_addr;
}

const char *methodName(Method method)
{
    switch (method) {
    case Method::Get:
        return "GET";
    case Method::Post:
        return "POST";
    case Method::Put:
        return "PUT";
    case Method::Patch:
        return "PATCH";
    case Method::Delete:
        return "DELETE";
    }
    return "";
}

} // namespace

void Router::add(Method method, const std::string &pattern, std::function<void(Call &)> body)
{
    auto handler = [this, body = std::move(body)](const http::Request &request, http::Response &response) {
        Call call(request, response, m_services);
        call.ip = clientAddress(request, m_services.options);
        try {
            // The lock is held for the whole handler, and m_lock lets outsideLock release it for a
            // while. The lock lives inside the try block, so it is released before either catch
            // writes the error.
            std::unique_lock lock(m_services.db.mutex());
            // What earlier answers left undone comes first, so that this request sees it.
            m_services.deferredWork.runWaiting();
            call.m_lock = &lock;
            call.now = m_services.options.clock.nowSeconds();
            call.today = m_services.options.clock.dateOf(call.now);
            body(call);
        } catch (const ApiError &error) {
            writeError(response, error);
        } catch (const std::exception &error) {
            std::cerr << "mirvo-server: " << request.method << " " << request.path << " failed: " << error.what()
                      << std::endl;
            writeError(response, ApiError(500, "ERROR", "Σφάλμα του server. Δοκίμασε ξανά."));
        }
    };
    m_server.route(methodName(method), pattern, handler);
}

namespace {

void checkRate(Call &call, const std::string &bucket)
{
    // The key joins bucket and client address, so each bucket counts separately for each address.
    // An empty bucket skips limiting altogether.
    if (!bucket.empty() && !call.services.limiter.allow(bucket + "|" + call.ip, call.now))
        throw rateLimited();
}

} // namespace

void Router::open(Method method, const std::string &pattern, Handler handler, std::string rateBucket)
{
    add(method, pattern, [handler = std::move(handler), rateBucket](Call &call) {
        checkRate(call, rateBucket);
        // Handlers may change call.status from its default of 200 before returning their data.
        const Json data = handler(call);
        writeData(call.response, data, call.status);
    });
}

void Router::signedIn(Method method, const std::string &pattern, Handler handler, std::string rateBucket)
{
    add(method, pattern, [handler = std::move(handler), rateBucket](Call &call) {
        checkRate(call, rateBucket);
        const std::string header = call.request.get_header_value("Authorization");
        constexpr std::string_view kScheme = "Bearer ";
        std::optional<Signed> session;
        // The header must begin with exactly "Bearer " (case-sensitive) and have more after it;
        // otherwise `session` stays empty and the request is refused with 401.
        if (header.size() > kScheme.size() && header.compare(0, kScheme.size(), kScheme) == 0)
            session = authenticate(call.db, header.substr(kScheme.size()), call.now);
        if (!session)
            throw ApiError(401, "TOKEN_INVALID", "Η σύνδεση έληξε. Συνδέσου ξανά.");
        call.userId = session->userId;
        call.sessionId = session->sessionId;
        // Every read of the user's data sees the charges that have fallen due.
        bookDueCharges(call.db, call.userId, call.today);
        const Json data = handler(call);
        writeData(call.response, data, call.status);
    });
}

void Router::page(Method method, const std::string &pattern, PageHandler handler, std::string rateBucket)
{
    add(method, pattern, [handler = std::move(handler), rateBucket](Call &call) {
        checkRate(call, rateBucket);
        handler(call);
    });
}

} // namespace mirvo::server
