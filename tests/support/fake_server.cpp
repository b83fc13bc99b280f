#include "fake_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace mirvo::test {
namespace {

bool sameName(const std::string &a, const std::string &b)
{
    // The four-iterator form returns false when the lengths differ, so only equal-length names can
    // match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(uchar(x)) == std::tolower(uchar(y)); });
}

}

std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (sameName(key, name))
            return value;
    return {};
}

std::string RecordedRequest::queryValue(const std::string &name) const
{
    // For a repeated key, multimap::find returns one of its values; an absent key gives empty.
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

FakeServer::FakeServer()
    : m_server(std::make_unique<httplib::Server>())
{
    const auto handle = [this](const httplib::Request &request, httplib::Response &response) {
        RecordedRequest recorded{request.method, request.path, {}, {}, request.body};
        for (const auto &[key, value] : request.params)
            recorded.query.emplace(key, value);
        for (const auto &[key, value] : request.headers)
            recorded.headers.emplace(key, value);
        const Reply reply = answer(recorded);
        // Waits until releaseHeld() or shutdown; m_held lets a test poll heldCount() until the
        // request has arrived. m_released never resets, so later held replies pass straight
        // through.
        if (reply.held) {
            std::unique_lock lock(m_mutex);
            ++m_held;
            m_stopped.wait(lock, [this] { return m_stopping || m_released; });
            --m_held;
        }
        if (reply.hang) {
            std::unique_lock lock(m_mutex);
            // Returns without setting status or content, once the server is stopping.
            m_stopped.wait(lock, [this] { return m_stopping; });
            return;
        }
        if (reply.delay.count() > 0) {
            std::unique_lock lock(m_mutex);
            // The predicate ends a long delay early on shutdown, so the destructor is not stalled
            // by it.
            m_stopped.wait_for(lock, reply.delay, [this] { return m_stopping; });
        }
        response.status = reply.status;
        // rawBody wins over body; a null body sends no content at all.
        if (!reply.rawBody.empty())
            response.set_content(reply.rawBody, reply.contentType);
        else if (!reply.body.is_null())
            response.set_content(reply.body.dump(), reply.contentType);
    };
    // Workers wait this long on an idle kept-alive connection before they notice a stop.
    m_server->set_keep_alive_timeout(1);
    // Matches every path, so routing is done by m_handlers, not by httplib.
    const std::string any = ".*";
    m_server->Get(any, handle);
    m_server->Post(any, handle);
    m_server->Put(any, handle);
    m_server->Patch(any, handle);
    m_server->Delete(any, handle);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    // bind_to_any_port gives a negative value when it cannot bind.
    if (m_port <= 0)
        throw std::runtime_error("the fake server could not listen on 127.0.0.1");
    // Bound already: connections wait in the backlog until the loop below accepts them.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() does nothing to a loop that has not begun, so a server destroyed at once would
    // leave its thread listening forever.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    m_server->stop();
    m_thread.join();
}

QString FakeServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeServer::on(const std::string &method, const std::string &path, Reply reply)
{
    // The reply is copied into the lambda, so every request gets the same answer.
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void FakeServer::on(const std::string &method, const std::string &path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    // Registering the same method and path again replaces the earlier handler.
    m_handlers[{method, path}] = std::move(handler);
}

void FakeServer::onSequence(const std::string &method, const std::string &path, std::vector<Reply> replies)
{
    // Shared so that copies of the handler, such as the one answer() takes, advance one counter;
    // with three replies, requests one to five get replies 0, 1, 2, 2, 2.
    auto next = std::make_shared<std::size_t>(0);
    on(method, path, [replies = std::move(replies), next](const RecordedRequest &) {
        const Reply reply = replies.at(std::min(*next, replies.size() - 1));
        ++*next;
        return reply;
    });
}

Reply FakeServer::answer(const RecordedRequest &request)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        // The request is logged before the check, so refused and unmatched requests show in
        // requests() and count().
        if (refusesBearer(request))
            return Reply::error(401, "TOKEN_INVALID", "Η συνεδρία έληξε.");
        const auto it = m_handlers.find({request.method, request.path});
        // An unknown route gets a plain-text 404.
        if (it == m_handlers.end())
            return Reply{404, nullptr, "Not Found", "text/plain"};
        handler = it->second;
    }
    // Called outside the lock on a copy, so a handler can itself call count() or requests(), and
    // re-registration during the call does not affect it.
    return handler(request);
}

void FakeServer::enforceBearer(std::set<std::string> validTokens, std::set<std::string> openPaths)
{
    std::lock_guard lock(m_mutex);
    m_enforcingBearer = true;
    m_validTokens = std::move(validTokens);
    m_openPaths = std::move(openPaths);
}

bool FakeServer::refusesBearer(const RecordedRequest &request) const
{
    // Open paths match exactly, with no prefix matching.
    if (!m_enforcingBearer || m_openPaths.count(request.path))
        return false;
    const std::string bearer = "Bearer ";
    const std::string authorization = request.header("authorization");
    // Needs the exact prefix "Bearer " and the rest in the set: "Bearer t" with {"t"} passes,
    // while "bearer t" or "Bearer  t" is refused.
    return authorization.rfind(bearer, 0) != 0 || !m_validTokens.count(authorization.substr(bearer.size()));
}

void FakeServer::releaseHeld()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_stopped.notify_all();
}

int FakeServer::heldCount() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

std::vector<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int FakeServer::count(const std::string &method, const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [&](const RecordedRequest &r) { return r.method == method && r.path == path; }));
}

void FakeServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

}
