#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace mirvo::test {

using Json = nlohmann::ordered_json;

struct RecordedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> headers;
    std::string body;

    // Empty when absent; header names are matched without regard to case.
    std::string header(const std::string &name) const;
    std::string queryValue(const std::string &name) const;
    Json json() const { return Json::parse(body); }
};

struct Reply {
    int status = 200;
    Json body = Json::object();
    // When set, sent as is with this content type instead of the JSON body.
    std::string rawBody;
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};
    // Accept the request and never answer (until the server stops).
    bool hang = false;
    // Accept the request and answer once the test calls FakeServer::releaseHeld().
    bool held = false;

    static Reply data(Json payload, int status = 200)
    {
        Reply reply;
        reply.status = status;
        reply.body = Json{{"data", std::move(payload)}};
        return reply;
    }
    static Reply error(int status, const std::string &code, const std::string &message = "Σφάλμα διακομιστή")
    {
        Reply reply;
        reply.status = status;
        reply.body = Json{{"error", {{"code", code}, {"message", message}}}};
        return reply;
    }
};

// A real HTTP server on 127.0.0.1 (port chosen by the system) on its own threads, with
// scripted answers per route and a record of every request.
class FakeServer {
public:
    using Handler = std::function<Reply(const RecordedRequest &)>;

    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    QString url() const;

    void on(const std::string &method, const std::string &path, Reply reply);
    void on(const std::string &method, const std::string &path, Handler handler);
    // Answers in turn, the last one repeating.
    void onSequence(const std::string &method, const std::string &path, std::vector<Reply> replies);

    // From now on, a request to any path but the open ones is answered 401 "TOKEN_INVALID"
    // unless it carries "Bearer " and one of the valid tokens, as the real server does.
    void enforceBearer(std::set<std::string> validTokens, std::set<std::string> openPaths);
    // Lets every held answer go, and every one held later.
    void releaseHeld();
    int heldCount() const;

    std::vector<RecordedRequest> requests() const;
    int count(const std::string &method, const std::string &path) const;
    void clearRequests();

private:
    Reply answer(const RecordedRequest &request);
    bool refusesBearer(const RecordedRequest &request) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    bool m_released = false;
    int m_held = 0;
    bool m_enforcingBearer = false;
    std::set<std::string> m_validTokens;
    std::set<std::string> m_openPaths;
    std::map<std::pair<std::string, std::string>, Handler> m_handlers;
    std::vector<RecordedRequest> m_requests;
};

}
