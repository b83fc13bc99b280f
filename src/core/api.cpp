/*
 * Carries out every server call. The verbs build a Request that runs through run, answerTo,
 * dispatch and transmit. dispatch attaches the bearer token, renews it when it is close to expiry,
 * repeats the request once when the server answers TOKEN_INVALID, and on any other 401 signs out,
 * provided the session is still the one the request started in. Concurrent renewals share one
 * RefreshFlight held in m_refreshInFlight. Every coroutine checks ownersGone after it resumes,
 * before it touches the borrowed token store or clock.
 */
#include "api.h"

namespace mirvo {
namespace {

// A token with less than 30 seconds left is renewed before the request goes out.
constexpr qint64 kRenewBeforeMs = 30'000;

// The server's error envelope, when the answer carries one.
std::optional<JsonValue> errorEnvelope(const HttpResponse &response)
{
    // Only an answered response whose body is an object can carry an envelope. Timeouts and
    // connection errors never do.
    if (response.outcome != HttpOutcome::Answered || !response.body.root().isObject())
        return std::nullopt;
    const JsonValue error = response.body.root()["error"];
    return error.isObject() ? std::optional(error) : std::nullopt;
}

// The `code` of the server's error envelope, if the answer carries one.
QString serverCode(const HttpResponse &response)
{
    const std::optional<JsonValue> error = errorEnvelope(response);
    // With no envelope or no code the result is empty. That empty code matches neither
    // TOKEN_INVALID nor BAD_CREDENTIALS, so such a 401 leads to sign-out.
    return error ? RecordReader(*error, "error").textFormOr("code", QString()) : QString();
}

// How a request ends that its owner no longer waits for.
HttpResponse cancelled()
{
    HttpResponse response;
    response.outcome = HttpOutcome::Cancelled;
    return response;
}

bool isUnauthorized(const HttpResponse &response)
{
    return response.outcome == HttpOutcome::Answered && response.status == 401;
}

QString outcomeName(const HttpResponse &response)
{
    if (response.outcome == HttpOutcome::Answered)
        return QString::number(response.status);
    // For an answer this gives its status, so a 503 reads "(503)" in the fallback message.
    return response.outcome == HttpOutcome::Cancelled ? QStringLiteral("cancel") : QStringLiteral("unknown");
}

}

JsonValue payloadOf(const JsonDocument &answer)
{
    const JsonValue root = answer.root();
    return root.isObject() ? root["data"] : root;
}

ApiException::ApiException(QString code, QString message)
    : RetryableError(message.toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
{
}

ApiException ApiException::from(const HttpResponse &failure)
{
    // A server envelope takes precedence over the outcome. Its missing fields fall back to the
    // code ERROR and a generic message.
    if (const std::optional<JsonValue> error = errorEnvelope(failure)) {
        const RecordReader envelope(*error, "error");
        return ApiException(envelope.textFormOr("code", QStringLiteral("ERROR")),
                            envelope.textFormOr("message", QStringLiteral("Σφάλμα")));
    }
    switch (failure.outcome) {
    case HttpOutcome::ConnectTimeout:
    case HttpOutcome::ReceiveTimeout:
    case HttpOutcome::ConnectionError:
        return ApiException(QStringLiteral("NETWORK"),
                            QStringLiteral("Δεν υπάρχει σύνδεση με τον server. Έλεγξε το internet σου."));
    default:
        return ApiException(QStringLiteral("ERROR"), QStringLiteral("Κάτι πήγε στραβά (%1)").arg(outcomeName(failure)));
    }
}

Api::Request Api::refreshRequest(const QString &refreshToken)
{
    Json body = Json::object();
    body["refreshToken"] = refreshToken.toStdString();
    // noAuth is true, so transmit sends the refresh call with no bearer header and dispatch never
    // sees it.
    return {"POST", QStringLiteral("/api/v1/auth/refresh"), {}, std::move(body), true};
}

Api::Api(QString baseUrl, std::shared_ptr<HttpTransport> transport, TokenStore &tokens, const Clock &clock,
         SignOutCallback signOut, HttpTimeouts timeouts)
    : m_baseUrl(std::move(baseUrl))
    , m_tokens(tokens)
    , m_tokensLifetime(tokens.lifetime())
    , m_clock(clock)
    , m_signOut(std::move(signOut))
    , m_timeouts(timeouts)
    , m_transport(std::move(transport))
{
}

QCoro::Task<Json> Api::get(QString path, QueryParams query, Authorization authorization)
{
    return run({"GET", std::move(path), std::move(query), std::nullopt, authorization == Authorization::withoutToken});
}

QCoro::Task<Json> Api::post(QString path, std::optional<Json> body, Authorization authorization)
{
    // Only POST turns a missing body into an empty object. put, patch and del pass nullopt through
    // unchanged.
    return run({"POST",
                std::move(path),
                {},
                body ? std::move(body) : Json::object(),
                authorization == Authorization::withoutToken});
}

QCoro::Task<Json> Api::put(QString path, std::optional<Json> body)
{
    return run({"PUT", std::move(path), {}, std::move(body)});
}

QCoro::Task<Json> Api::patch(QString path, std::optional<Json> body)
{
    return run({"PATCH", std::move(path), {}, std::move(body)});
}

QCoro::Task<Json> Api::del(QString path, std::optional<Json> body, QueryParams query)
{
    return run({"DELETE", std::move(path), std::move(query), std::move(body)});
}

QCoro::Task<JsonDocument> Api::fetch(QString path, QueryParams query)
{
    return answerTo({"GET", std::move(path), std::move(query), std::nullopt});
}

QCoro::Task<Json> Api::run(Request request)
{
    const JsonDocument answer = co_await answerTo(std::move(request));
    co_return payloadOf(answer).toJson();
}

QCoro::Task<JsonDocument> Api::answerTo(Request request)
{
    // The strong self-reference keeps this instance alive across every suspension until the answer
    // is in.
    const auto self = shared_from_this();
    HttpResponse response;
    try {
        response = co_await dispatch(std::move(request));
    } catch (const SecretStoreError &) {
        // The platform refused us the tokens: end the call with a message the user can act on.
        throw ApiException(QStringLiteral("STORAGE"),
                           QStringLiteral("Δεν ήταν δυνατή η πρόσβαση στην ασφαλή αποθήκευση του υπολογιστή."));
    }
    // A cancelled request also throws here, with code ERROR and "cancel" in the message.
    if (!response.succeeded())
        throw ApiException::from(response);
    co_return std::move(response.body);
}

QCoro::Task<HttpResponse> Api::dispatch(Request request)
{
    // The session is read before any suspension, so a later 401 can be matched against the session
    // the request started in.
    const TokenStore::Session session = m_tokens.session();
    QByteArray authorization;
    if (!request.noAuth) {
        const qint64 expiresAt = co_await m_tokens.accessExpMs();
        if (ownersGone())
            co_return cancelled();
        // Compared this way round, an expiry saturated at either end cannot overflow.
        if (expiresAt < m_clock.nowMs() + kRenewBeforeMs) {
            co_await refresh();
            if (ownersGone())
                co_return cancelled();
        }
        // Without a stored access token the request goes out with no Authorization header.
        if (const auto token = co_await m_tokens.access())
            authorization = "Bearer " + token->toUtf8();
    }
    HttpResponse response = co_await transmit(request, authorization);
    // A request sent without a token is returned as it is, with no renewal, no repetition and no
    // sign-out.
    if (response.succeeded() || request.noAuth || ownersGone())
        co_return response;

    const QString code = serverCode(response);
    // The retried flag allows one repetition. A second TOKEN_INVALID falls through to the sign-out
    // below.
    if (isUnauthorized(response) && code == QLatin1String("TOKEN_INVALID") && !request.retried) {
        const bool renewed = co_await refresh();
        if (ownersGone())
            co_return response;
        if (renewed) {
            request.retried = true;
            // The repetition goes through dispatch again, so it reads the renewed expiry and
            // token.
            co_return co_await dispatch(std::move(request));
        }
    }
    // A 401 carrying BAD_CREDENTIALS leaves the session alone. Any other code, including an empty
    // one, signs out.
    if (isUnauthorized(response) && code != QLatin1String("BAD_CREDENTIALS"))
        co_await signOutIfStill(session);
    co_return response;
}

QCoro::Task<HttpResponse> Api::transmit(const Request &request, QByteArray authorization)
{
    return sendHttp(m_transport, {request.method, m_baseUrl + request.path, request.query, request.body, authorization},
                    m_timeouts);
}

QCoro::Task<bool> Api::refresh()
{
    const auto self = shared_from_this();
    auto flight = m_refreshInFlight;
    // The first caller creates the flight and starts runRefresh without awaiting it. Later callers
    // find the flight and wait on the same completion.
    if (!flight) {
        flight = m_refreshInFlight = std::make_shared<RefreshFlight>();
        runRefresh(flight);
    }
    co_await flight->completion.wait();
    // An exception from the renewal is rethrown to every waiter.
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return flight->renewed;
}

QCoro::Task<> Api::runRefresh(std::shared_ptr<RefreshFlight> flight)
{
    const auto self = shared_from_this();
    try {
        flight->renewed = co_await renewTokens();
    } catch (...) {
        flight->error = std::current_exception();
    }
    // The slot is cleared only if it still holds this flight, and before completion. A waiter that
    // resumes and calls refresh therefore starts a new flight.
    if (m_refreshInFlight == flight)
        m_refreshInFlight.reset();
    flight->completion.complete();
}

QCoro::Task<bool> Api::renewTokens()
{
    const TokenStore::Session session = m_tokens.session();
    const auto refreshToken = co_await m_tokens.refresh();
    // Without a refresh token the result is false, so dispatch skips the repetition and its 401
    // ends the session.
    if (!refreshToken || ownersGone())
        co_return false;
    const Request request = refreshRequest(*refreshToken);
    HttpResponse response = co_await transmit(request, {});
    if (ownersGone())
        co_return false;
    if (!response.succeeded()) {
        // Only a rejected refresh ends the session. Other failures just report that nothing was
        // renewed.
        if (isUnauthorized(response))
            co_await signOutIfStill(session);
        co_return false;
    }
    SessionTokens renewed = SessionTokens::fromJson(payloadOf(response.body));
    co_return co_await m_tokens.renew(session, std::move(renewed));
}

QCoro::Task<> Api::signOutIfStill(TokenStore::Session session)
{
    if (m_tokens.session() == session)
        co_await signOutLocally();
}

QCoro::Task<> Api::signOutLocally()
{
    const auto self = shared_from_this();
    co_await m_tokens.clear();
    // The tokens are cleared first. The callback then runs only if it is set and the owners are
    // still there.
    if (m_signOut && !ownersGone())
        m_signOut();
}

}
