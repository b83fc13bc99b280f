#pragma once

#include "server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::server::testing {

using Json = nlohmann::ordered_json;

struct Reply {
    int status = 0;
    Json body;
    std::string text;

    // The payload; null for an error answer.
    const Json &data() const;
    std::string errorCode() const;
};

// A server on 127.0.0.1 with a free port, a fresh database and a clock that the test sets.
class TestServer {
public:
    // Tests start at a fixed instant: 2026-03-15 10:00:00 UTC; "today" is the UTC date.
    static constexpr std::int64_t kStart = 1773568800;

    explicit TestServer(RateLimit rateLimit = {1000, 60},
                        const std::function<void(ServerOptions &, const QTemporaryDir &)> &adjust = {});
    ~TestServer();

    Reply get(const std::string &path, const std::string &token = {});
    Reply post(const std::string &path, const Json &body, const std::string &token = {});
    Reply put(const std::string &path, const Json &body, const std::string &token = {});
    Reply patch(const std::string &path, const Json &body, const std::string &token = {});
    Reply del(const std::string &path, const Json &body = nullptr, const std::string &token = {});
    Reply raw(const std::string &method, const std::string &path, const std::string &body,
              const std::string &contentType, const std::string &token = {});

    // Requests from now on name `address` in X-Forwarded-For (seen only with a trusted proxy).
    void setSource(const std::string &address) { m_source = address; }

    void setNow(std::int64_t seconds) { m_now->store(seconds); }
    void advance(std::int64_t seconds) { m_now->fetch_add(seconds); }
    std::int64_t now() const { return m_now->load(); }

    // The first link to `path` ("/verify", "/reset") in the newest e-mail to `email`.
    std::string latestLinkToken(const std::string &email, const std::string &path);
    // The texts of every e-mail to `email`, oldest first.
    std::vector<std::string> mailsTo(const std::string &email);
    // The status of opening a link page ("/verify", "/reset") with `token`.
    int openLink(const std::string &path, const std::string &token);
    int mailCount() const;

    // register → open the confirmation link; returns the e-mail.
    std::string registerConfirmed(const std::string &email, const std::string &password = kPassword);
    // Signs in without two-factor; returns the token answer.
    Json login(const std::string &email, const std::string &password = kPassword,
               const std::string &device = "Windows PC");
    // A confirmed, signed-in user; returns the access token.
    std::string signedInUser(const std::string &email);
    // Turns two-factor on; returns {secret, recoveryCodes}.
    Json enableMfa(const std::string &token, const std::string &password = kPassword);
    // The current TOTP code of a secret at the server's clock, `stepOffset` steps away.
    std::string totp(const std::string &secret, int stepOffset = 0) const;

    int countRows(const std::string &table, std::int64_t userId);
    Server &server() { return *m_server; }

    static constexpr const char *kPassword = "correct horse battery";

private:
    httplib::Headers headersFor(const std::string &token) const;

    QTemporaryDir m_dir;
    std::string m_source;
    std::shared_ptr<std::atomic<std::int64_t>> m_now;
    std::unique_ptr<Server> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace mirvo::server::testing
