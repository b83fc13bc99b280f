#pragma once

#include "auth_scaffold.h"

#include <optional>

namespace mirvo {

class AuthController;
class Button;
class FormAction;
class Router;
class TextField;

// "/forgot": asks the server to mail a password-reset link. The e-mail is sent as typed
// (trimmed), even empty: what follows is the server's answer, whose message replaces the form.
class ForgotScreen : public AuthScaffold {
    Q_OBJECT

public:
    ForgotScreen(AuthController &auth, Router &router, QWidget *parent = nullptr);

    TextField *emailField() const { return m_email; }
    Button *sendButton() const { return m_send; }
    // Only after the server accepted the request; possibly empty.
    std::optional<QString> sentMessage() const { return m_sent; }
    bool isBusy() const;

    void submit();

private:
    void showSent(const QString &message);

    AuthController &m_auth;
    Router &m_router;
    TextField *m_email;
    Button *m_send;
    FormAction *m_request;
    std::optional<QString> m_sent;
};

} // namespace mirvo
