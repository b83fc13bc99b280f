#pragma once

#include "core/http.h"
#include "core/token_store.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"

#include <exception>
#include <functional>
#include <memory>

namespace mirvo {

// The one error of a failed server call: a machine-readable code and a Greek message
// that screens show unchanged.
class ApiException : public RetryableError {
public:
    ApiException(QString code, QString message);

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }

    static ApiException from(const HttpResponse &failure);

private:
    QString m_code;
    QString m_message;
};

// Whether a request carries the bearer token. Only the sign-in endpoints go without: such a
// request never renews the token, never repeats and never ends the session.
enum class Authorization { withToken, withoutToken };

// The client of the server's REST interface: JSON envelopes, bearer tokens renewed
// shortly before they expire, one merged refresh for every waiting request, one
// repetition after a rejected token, and the local sign-out when the server no longer
// accepts the session. Always held by a shared_ptr: requests under way keep their
// instance alive after the address changes and a new one takes over.
class Api : public std::enable_shared_from_this<Api> {
public:
    using SignOutCallback = std::function<void()>;

    Api(QString baseUrl, std::shared_ptr<HttpTransport> transport, TokenStore &tokens, const Clock &clock,
        SignOutCallback signOut, HttpTimeouts timeouts = {});
    Api(const Api &) = delete;
    Api &operator=(const Api &) = delete;

    // Each yields the answer's `data` (or the whole body when it is not an object) and
    // throws ApiException when the call fails.
    QCoro::Task<Json> get(QString path, QueryParams query = {}, Authorization authorization = Authorization::withToken);
    // An absent body goes out as {}.
    QCoro::Task<Json> post(QString path, std::optional<Json> body = std::nullopt,
                           Authorization authorization = Authorization::withToken);
    QCoro::Task<Json> put(QString path, std::optional<Json> body = std::nullopt);
    QCoro::Task<Json> patch(QString path, std::optional<Json> body = std::nullopt);
    QCoro::Task<Json> del(QString path, std::optional<Json> body = std::nullopt, QueryParams query = {});
    // The whole answer to a GET as it arrived, for records read in place (see payloadOf)
    // rather than through a tree: the long lists.
    QCoro::Task<JsonDocument> fetch(QString path, QueryParams query = {});

    // Forgets the tokens, then tells the session it has ended.
    QCoro::Task<> signOutLocally();

    const QString &baseUrl() const { return m_baseUrl; }

private:
    struct Request {
        QByteArray method;
        QString path;
        QueryParams query;
        std::optional<Json> body;
        bool noAuth = false;
        bool retried = false;
    };
    struct RefreshFlight {
        Completion completion;
        bool renewed = false;
        std::exception_ptr error;
    };

    // Built outside the coroutines (see platform/completion.h).
    static Request refreshRequest(const QString &refreshToken);

    QCoro::Task<Json> run(Request request);
    QCoro::Task<JsonDocument> answerTo(Request request);
    QCoro::Task<HttpResponse> dispatch(Request request);
    QCoro::Task<HttpResponse> transmit(const Request &request, QByteArray authorization);
    QCoro::Task<bool> refresh();
    QCoro::Task<> runRefresh(std::shared_ptr<RefreshFlight> flight);
    QCoro::Task<bool> renewTokens();
    // A 401 ends the session only if it is still the one the request started in.
    QCoro::Task<> signOutIfStill(TokenStore::Session session);
    // Whether the token store and the clock, which the owner lends, are gone: then a request
    // that resumes ends without touching them.
    bool ownersGone() const { return m_tokensLifetime.expired(); }

    QString m_baseUrl;
    TokenStore &m_tokens;
    std::weak_ptr<const void> m_tokensLifetime;
    const Clock &m_clock;
    SignOutCallback m_signOut;
    HttpTimeouts m_timeouts;
    std::shared_ptr<HttpTransport> m_transport;
    std::shared_ptr<RefreshFlight> m_refreshInFlight;
};

// The payload of a successful answer: its `data`, or the whole answer when it is not an object.
JsonValue payloadOf(const JsonDocument &answer);

// The API client that is current at the moment of the call.
using ApiSource = std::function<std::shared_ptr<Api>()>;

}
