#include "api.h"

namespace mirvo {
namespace {

constexpr qint64 kRenewBeforeMs = 30'000;

QString textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// The `code` of the server's error envelope, if the answer carries one.
QString serverCode(const HttpResponse &response)
{
    if (!response.body.is_object())
        return {};
    const auto error = response.body.find("error");
    if (error == response.body.end() || !error->is_object())
        return {};
    const auto code = error->find("code");
    return code == error->end() || code->is_null() ? QString() : textOf(*code);
}

bool isUnauthorized(const HttpResponse &response)
{
    return response.outcome == HttpOutcome::Answered && response.status == 401;
}

QString outcomeName(const HttpResponse &response)
{
    if (response.outcome == HttpOutcome::Answered)
        return QString::number(response.status);
    return response.outcome == HttpOutcome::Cancelled ? QStringLiteral("cancel") : QStringLiteral("unknown");
}

}

ApiException::ApiException(QString code, QString message)
    : RetryableError(message.toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
{
}

ApiException ApiException::from(const HttpResponse &failure)
{
    if (failure.outcome == HttpOutcome::Answered && failure.body.is_object()) {
        const auto error = failure.body.find("error");
        if (error != failure.body.end() && error->is_object()) {
            const auto code = error->find("code");
            const auto message = error->find("message");
            return ApiException(code == error->end() || code->is_null() ? QStringLiteral("ERROR") : textOf(*code),
                                message == error->end() || message->is_null() ? QStringLiteral("Σφάλμα")
                                                                              : textOf(*message));
        }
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

Api::Api(QString baseUrl, TokenStore &tokens, const Clock &clock, SignOutCallback signOut, HttpTimeouts timeouts)
    : m_baseUrl(std::move(baseUrl))
    , m_tokens(tokens)
    , m_clock(clock)
    , m_signOut(std::move(signOut))
    , m_timeouts(timeouts)
{
}

QCoro::Task<Json> Api::get(QString path, QueryParams query, bool auth)
{
    return run({"GET", std::move(path), std::move(query), std::nullopt, !auth});
}

QCoro::Task<Json> Api::post(QString path, std::optional<Json> body, bool auth)
{
    return run({"POST", std::move(path), {}, body ? std::move(body) : Json::object(), !auth});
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

QCoro::Task<Json> Api::run(Request request)
{
    const auto self = shared_from_this();
    HttpResponse response;
    try {
        response = co_await dispatch(std::move(request));
    } catch (const SecretStoreError &) {
        // The platform refused us the tokens: end the call with a message the user can act on.
        throw ApiException(QStringLiteral("STORAGE"),
                           QStringLiteral("Δεν ήταν δυνατή η πρόσβαση στην ασφαλή αποθήκευση του υπολογιστή."));
    }
    if (!response.succeeded())
        throw ApiException::from(response);
    if (response.body.is_object()) {
        const auto data = response.body.find("data");
        co_return data == response.body.end() ? Json() : *data;
    }
    co_return response.body;
}

QCoro::Task<HttpResponse> Api::dispatch(Request request)
{
    QByteArray authorization;
    if (!request.noAuth) {
        const qint64 expiresAt = co_await m_tokens.accessExpMs();
        if (expiresAt - m_clock.nowMs() < kRenewBeforeMs)
            co_await refresh();
        if (const auto token = co_await m_tokens.access())
            authorization = "Bearer " + token->toUtf8();
    }
    HttpResponse response = co_await transmit(request, authorization);
    if (response.succeeded() || request.noAuth)
        co_return response;

    const QString code = serverCode(response);
    if (isUnauthorized(response) && code == QLatin1String("TOKEN_INVALID") && !request.retried) {
        if (co_await refresh()) {
            request.retried = true;
            co_return co_await dispatch(std::move(request));
        }
    }
    if (isUnauthorized(response) && code != QLatin1String("BAD_CREDENTIALS"))
        co_await signOutLocally();
    co_return response;
}

QCoro::Task<HttpResponse> Api::transmit(const Request &request, QByteArray authorization)
{
    return sendHttp(m_network, {request.method, m_baseUrl + request.path, request.query, request.body, authorization},
                    m_timeouts);
}

QCoro::Task<bool> Api::refresh()
{
    const auto self = shared_from_this();
    auto flight = m_refreshInFlight;
    if (!flight) {
        flight = m_refreshInFlight = std::make_shared<RefreshFlight>();
        runRefresh(flight);
    }
    co_await flight->completion.wait();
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
    if (m_refreshInFlight == flight)
        m_refreshInFlight.reset();
    flight->completion.complete();
}

QCoro::Task<bool> Api::renewTokens()
{
    const auto refreshToken = co_await m_tokens.refresh();
    if (!refreshToken)
        co_return false;
    const Request request{
        "POST", QStringLiteral("/api/v1/auth/refresh"), {}, Json{{"refreshToken", refreshToken->toStdString()}}, true};
    const HttpResponse response = co_await transmit(request, {});
    if (!response.succeeded()) {
        if (isUnauthorized(response))
            co_await signOutLocally();
        co_return false;
    }
    const Json &data = response.body.at("data");
    co_await m_tokens.save(QString::fromStdString(data.at("accessToken").get<std::string>()),
                           data.at("accessExpiresIn").get<qint64>(),
                           QString::fromStdString(data.at("refreshToken").get<std::string>()));
    co_return true;
}

QCoro::Task<> Api::signOutLocally()
{
    const auto self = shared_from_this();
    co_await m_tokens.clear();
    if (m_signOut)
        m_signOut();
}

}
