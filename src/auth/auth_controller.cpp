#include "auth_controller.h"

#include <QTimer>

#include <stdexcept>

namespace mirvo {
namespace {

QString requiredText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw std::invalid_argument(std::string("the user has no text ") + key);
    return QString::fromStdString(it->get<std::string>());
}

QString optionalText(const Json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

// Built outside the coroutines: GCC 12 miscompiles braced JSON initialisers inside them.
Json emailBody(const QString &email)
{
    return {{"email", email.toStdString()}};
}

Json credentials(const QString &email, const QString &password)
{
    return {{"email", email.toStdString()}, {"password", password.toStdString()}};
}

}

User User::fromJson(const Json &object)
{
    if (!object.is_object())
        throw std::invalid_argument("the user is not an object");
    const auto mfa = object.find("mfaEnabled");
    return {requiredText(object, "id"), requiredText(object, "email"), optionalText(object, "currency", "EUR"),
            mfa != object.end() && mfa->is_boolean() && mfa->get<bool>(), optionalText(object, "sessionId", QString())};
}

QString deviceName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows PC");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS PC");
#else
    return QStringLiteral("Linux PC");
#endif
}

AuthController::AuthController(ApiSource api, TokenStore &tokens, ServerUrl &serverUrl, AuthListenable &listenable,
                               QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_tokens(tokens)
    , m_serverUrl(serverUrl)
    , m_listenable(listenable)
{
    QTimer::singleShot(0, this, [this] { restore(); });
}

QCoro::Task<> AuthController::restore()
{
    QPointer<AuthController> self = this;
    bool rejected = false;
    try {
        // The session must be checked against the server the user chose, so the stored
        // address is read before the first request.
        co_await m_serverUrl.ready();
        if (!self)
            co_return;
        if (!(co_await m_tokens.refresh())) {
            if (self)
                markSignedOut();
            co_return;
        }
        if (!self)
            co_return;
        const Json answer = co_await m_api()->get(QStringLiteral("/api/v1/me"));
        if (!self)
            co_return;
        set({AuthStatus::signedIn, User::fromJson(answer)});
        co_return;
    } catch (const ApiException &e) {
        if (!self)
            co_return;
        if (e.code() == QLatin1String("NETWORK")) {
            set({AuthStatus::signedIn, std::nullopt});
            co_return;
        }
        rejected = true;
    } catch (const std::exception &) {
        // An unreadable user or a broken secure store: nobody can be signed in on it.
        rejected = true;
    }
    if (!self || !rejected)
        co_return;
    try {
        co_await m_tokens.clear();
    } catch (const SecretStoreError &) {
        // The tokens stay behind in a store that refuses us; the session ends all the same.
    }
    if (self)
        markSignedOut();
}

QCoro::Task<std::optional<QString>> AuthController::login(QString email, QString password)
{
    Json body = credentials(email, password);
    body["deviceName"] = deviceName().toStdString();
    const Json answer = co_await m_api()->post(QStringLiteral("/api/v1/auth/login"), body, false);
    const auto mfa = answer.find("mfaRequired");
    if (mfa != answer.end() && mfa->is_boolean() && mfa->get<bool>())
        co_return QString::fromStdString(answer.at("challenge").get<std::string>());
    co_await acceptTokens(answer);
    co_return std::nullopt;
}

QCoro::Task<> AuthController::completeMfa(QString challenge, QString code)
{
    Json body;
    body["challenge"] = challenge.toStdString();
    body["code"] = code.toStdString();
    const Json answer = co_await m_api()->post(QStringLiteral("/api/v1/auth/mfa"), body, false);
    co_await acceptTokens(answer);
}

QCoro::Task<> AuthController::acceptTokens(const Json &answer)
{
    co_await m_tokens.save(QString::fromStdString(answer.at("accessToken").get<std::string>()),
                           answer.at("accessExpiresIn").get<qint64>(),
                           QString::fromStdString(answer.at("refreshToken").get<std::string>()));
    co_await refreshUser();
}

QCoro::Task<QString> AuthController::registerUser(QString email, QString password)
{
    const Json answer
        = co_await m_api()->post(QStringLiteral("/api/v1/auth/register"), credentials(email, password), false);
    co_return answer.is_object() ? optionalText(answer, "message", QStringLiteral("Έλεγξε το email σου."))
                                 : QStringLiteral("Έλεγξε το email σου.");
}

QCoro::Task<QString> AuthController::forgotPassword(QString email)
{
    const Json answer = co_await m_api()->post(QStringLiteral("/api/v1/auth/forgot-password"), emailBody(email), false);
    co_return answer.is_object() ? optionalText(answer, "message", QString()) : QString();
}

QCoro::Task<> AuthController::resendVerification(QString email)
{
    co_await m_api()->post(QStringLiteral("/api/v1/auth/resend-verification"), emailBody(email), false);
}

QCoro::Task<> AuthController::refreshUser()
{
    QPointer<AuthController> self = this;
    const Json answer = co_await m_api()->get(QStringLiteral("/api/v1/me"));
    if (self)
        set({AuthStatus::signedIn, User::fromJson(answer)});
}

QCoro::Task<> AuthController::logout()
{
    return signOutThrough(QStringLiteral("/api/v1/auth/logout"));
}

QCoro::Task<> AuthController::logoutAll()
{
    return signOutThrough(QStringLiteral("/api/v1/auth/logout-all"));
}

QCoro::Task<> AuthController::signOutThrough(QString path)
{
    QPointer<AuthController> self = this;
    const auto api = m_api();
    try {
        co_await api->post(path, Json::object());
    } catch (...) {
        // Signing out on this machine does not depend on the server hearing about it.
    }
    try {
        co_await api->signOutLocally();
    } catch (const SecretStoreError &) {
        // A store that refuses to forget the tokens must not keep the user signed in here.
    }
    if (self)
        markSignedOut();
}

void AuthController::markSignedOut()
{
    if (m_state.status == AuthStatus::signedOut)
        return;
    set({AuthStatus::signedOut, std::nullopt});
}

void AuthController::set(AuthState state)
{
    m_state = std::move(state);
    emit stateChanged(m_state);
    emit m_listenable.notified();
}

}
