#pragma once

#include "core/api.h"
#include "core/server_url.h"
#include "core/token_store.h"

#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

enum class AuthStatus { unknown, signedIn, signedOut };

struct User {
    QString id;
    QString email;
    QString currency;
    bool mfaEnabled = false;
    QString sessionId;

    // Throws MalformedRecord for an answer without a text id or e-mail.
    static User fromJson(JsonValue object);
};

struct AuthState {
    AuthStatus status = AuthStatus::unknown;
    // Absent while unknown or signed out, and when signed in without reaching the server.
    std::optional<User> user;
};

// A plain change notifier: fired after every change of the session state, so the
// router can re-evaluate where the window belongs.
class AuthListenable : public QObject {
    Q_OBJECT
signals:
    void notified();
};

// The device name sent with a sign-in, shown in the user's list of signed-in devices.
QString deviceName();

// Decides and changes whether somebody is signed in. Created on first use; restores the
// session from the stored refresh token as soon as the current step has finished.
class AuthController : public QObject {
    Q_OBJECT
public:
    AuthController(ApiSource api, TokenStore &tokens, ServerUrl &serverUrl, AuthListenable &listenable,
                   QObject *parent = nullptr);

    const AuthState &state() const { return m_state; }

    // Yields the two-factor challenge when the server asks for a second factor; otherwise
    // the user is signed in when it completes. Failures arrive as ApiException.
    QCoro::Task<std::optional<QString>> login(QString email, QString password);
    QCoro::Task<> completeMfa(QString challenge, QString code);
    // Yields the server's message, or "Έλεγξε το email σου." when it has none.
    QCoro::Task<QString> registerUser(QString email, QString password);
    // Yields the server's message, or "" when it has none.
    QCoro::Task<QString> forgotPassword(QString email);
    QCoro::Task<> resendVerification(QString email);
    QCoro::Task<> refreshUser();
    // Never fail: the local session ends even when the server cannot be reached.
    QCoro::Task<> logout();
    QCoro::Task<> logoutAll();
    // Ends the session on this machine only: the stored tokens go, then the state turns signed
    // out. For when the server has already ended it (the account was deleted, say).
    QCoro::Task<> signOutLocally();
    // Switches to signed out; a second call while signed out does nothing.
    void markSignedOut();

signals:
    void stateChanged(const mirvo::AuthState &state);

private:
    QCoro::Task<> restore();
    QCoro::Task<> acceptTokens(const Json &answer);
    QCoro::Task<> signOutThrough(QString path);
    void set(AuthState state);

    ApiSource m_api;
    TokenStore &m_tokens;
    ServerUrl &m_serverUrl;
    AuthListenable &m_listenable;
    AuthState m_state;
};

}
