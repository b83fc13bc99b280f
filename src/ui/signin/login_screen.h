#pragma once

#include "auth_scaffold.h"

#include <optional>

namespace mirvo {

class ApiException;
class AuthController;
class Button;
class Card;
class FormAction;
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
    bool isBusy() const;

    // Checks the fields and sends them; does nothing while a sign-in is under way.
    void submit();

private:
    bool validate();
    void showRefusal(const ApiException &refusal);
    void setUnverifiedEmail(std::optional<QString> email);
    void resend();

    AuthController &m_auth;
    Router &m_router;
    TextField *m_email;
    TextField *m_password;
    Card *m_unverifiedCard;
    Button *m_resend;
    Button *m_submit;
    ServerLink *m_serverLink;
    FormAction *m_signIn;
    // Keeps its button enabled: the user may well press it again once the first has gone.
    FormAction *m_resendLink;
    QString m_submittedEmail;
    std::optional<QString> m_unverifiedEmail;
};

} // namespace mirvo
