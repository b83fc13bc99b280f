#pragma once

#include "auth_scaffold.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirvo {

class AuthController;
class Button;
class Card;
class Router;
class ServerLink;
class ServerUrl;
class TextField;

// "/login": e-mail and password. Signing in moves nowhere by itself: the redirect follows
// the session; only a second factor asked for by the server leads on, to "/mfa".
class LoginScreen : public AuthScaffold {
    Q_OBJECT

public:
    LoginScreen(AuthController &auth, Router &router, ServerUrl &serverUrl, QWidget *parent = nullptr);

    TextField *emailField() const { return m_email; }
    TextField *passwordField() const { return m_password; }
    Button *submitButton() const { return m_submit; }
    // Shown while the server says the e-mail has not been confirmed.
    Card *unverifiedCard() const { return m_unverifiedCard; }
    Button *resendButton() const { return m_resend; }
    ServerLink *serverLink() const { return m_serverLink; }
    bool isBusy() const { return m_busy; }

    // Checks the fields and sends them; does nothing while a sign-in is under way.
    QCoro::Task<> submit();

private:
    bool validate();
    void setBusy(bool busy);
    void setUnverifiedEmail(std::optional<QString> email);
    QCoro::Task<> resend();

    AuthController &m_auth;
    Router &m_router;
    TextField *m_email;
    TextField *m_password;
    Card *m_unverifiedCard;
    Button *m_resend;
    Button *m_submit;
    ServerLink *m_serverLink;
    bool m_busy = false;
    std::optional<QString> m_unverifiedEmail;
};

} // namespace mirvo
