/*
 * Drives the client session: restoring it at start, signing in with an optional second factor,
 * registration, password help and signing out. Each request goes through an Api obtained anew from
 * m_api, and tokens live in the TokenStore. Each outcome ends in set or markSignedOut, which
 * record the state and emit stateChanged and the listenable's signal. Every coroutine checks a
 * QPointer after each await, because the controller may be destroyed while a request is pending.
 */
#include "auth_controller.h"

#include <QTimer>

namespace mirvo {
namespace {

// Bodies are built outside the coroutines (see platform/completion.h).
Json emailBody(const QString &email)
{
    return {{"email", email.toStdString()}};
}

Json credentials(const QString &email, const QString &password)
{
    return {{"email", email.toStdString()}, {"password", password.toStdString()}};
}

Json signInBody(const QString &email, const QString &password)
{
    Json body = credentials(email, password);
    body["deviceName"] = deviceName().toStdString();
    return body;
}

Json secondFactorBody(const QString &challenge, const QString &code)
{
    return {{"challenge", challenge.toStdString()}, {"code", code.toStdString()}};
}

// The server's `message`, or the fallback when the answer has none.
QString messageOr(const Json &answer, const QString &fallback)
{
    // A non-object answer, such as an empty body, gives the fallback without being read.
    return answer.is_object() ? RecordReader(answer, "answer").textFormOr("message", fallback) : fallback;
}

}

User User::fromJson(JsonValue object)
{
    const RecordReader user(object, "User");
    // A missing currency defaults to EUR and a missing sessionId to empty text.
    return {user.requiredText("id"), user.requiredText("email"), user.textFormOr("currency", QStringLiteral("EUR")),
            user.strictFlag("mfaEnabled"), user.textFormOr("sessionId", QString())};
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
    // Restore is put off to the event loop, so whoever builds the controller can connect to
    // stateChanged before it reports.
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
        // A refresh that yields no session means nobody is signed in, and /me is never asked.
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
        // A network failure keeps the session signed in without user details, so an offline start
        // does not sign the user out; any other failure ends the session.
        if (e.code() == QLatin1String("NETWORK")) {
            set({AuthStatus::signedIn, std::nullopt});
            co_return;
        }
        rejected = true;
    } catch (const std::exception &) {
        // An unreadable user or a broken secure store: nobody can be signed in on it.
        rejected = true;
    }
    // Tokens are cleared only for a rejected session, never after success or a network failure.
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
    const Json body = signInBody(email, password);
    const Json answer = co_await m_api()->post(QStringLiteral("/api/v1/auth/login"), body, Authorization::withoutToken);
    const RecordReader signIn(answer, "sign-in answer");
    // With a second factor, the challenge goes back to the caller for completeMfa and no tokens
    // are stored yet; nullopt means sign-in finished.
    if (signIn.strictFlag("mfaRequired"))
        co_return signIn.requiredText("challenge");
    co_await acceptTokens(answer);
    co_return std::nullopt;
}

QCoro::Task<> AuthController::completeMfa(QString challenge, QString code)
{
    const Json body = secondFactorBody(challenge, code);
    const Json answer = co_await m_api()->post(QStringLiteral("/api/v1/auth/mfa"), body, Authorization::withoutToken);
    co_await acceptTokens(answer);
}

QCoro::Task<> AuthController::acceptTokens(const Json &answer)
{
    SessionTokens tokens = SessionTokens::fromJson(answer);
    // Tokens are stored before /me is asked, since that request needs them.
    co_await m_tokens.beginSession(std::move(tokens));
    co_await refreshUser();
}

QCoro::Task<QString> AuthController::registerUser(QString email, QString password)
{
    const Json body = credentials(email, password);
    const Json answer
        = co_await m_api()->post(QStringLiteral("/api/v1/auth/register"), body, Authorization::withoutToken);
    // The server's message, or a fixed fallback when the answer has none.
    co_return messageOr(answer, QStringLiteral("Έλεγξε το email σου."));
}

QCoro::Task<QString> AuthController::forgotPassword(QString email)
{
    const Json body = emailBody(email);
    const Json answer
        = co_await m_api()->post(QStringLiteral("/api/v1/auth/forgot-password"), body, Authorization::withoutToken);
    co_return messageOr(answer, QString());
}

QCoro::Task<> AuthController::resendVerification(QString email)
{
    const Json body = emailBody(email);
    co_await m_api()->post(QStringLiteral("/api/v1/auth/resend-verification"), body, Authorization::withoutToken);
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
    // The client is taken before the await, so the post goes through the client that was current
    // when sign-out began.
    const auto api = m_api();
    try {
        co_await api->post(path, Json::object());
    } catch (...) {
        // Signing out on this machine does not depend on the server hearing about it.
    }
    if (self)
        co_await signOutLocally();
}

QCoro::Task<> AuthController::signOutLocally()
{
    QPointer<AuthController> self = this;
    const auto api = m_api();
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
    // After the first call, repeats emit nothing; this happens, for example, when both the server
    // and the user end the same session.
    if (m_state.status == AuthStatus::signedOut)
        return;
    set({AuthStatus::signedOut, std::nullopt});
}

void AuthController::set(AuthState state)
{
    m_state = std::move(state);
    // State is stored before the signals fire, so listeners that read state() see the new value.
    emit stateChanged(m_state);
    emit m_listenable.notified();
}

}
