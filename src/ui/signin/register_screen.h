#pragma once

#include "auth_scaffold.h"

#include <optional>

namespace mirvo {

class AuthController;
class Button;
class FormAction;
class Router;
class TextField;

// "/register": e-mail, password and its confirmation; once the server accepts them, a view
// that asks the user to open the confirmation link and then sign in. Registering signs
// nobody in.
class RegisterScreen : public AuthScaffold {
    Q_OBJECT

public:
    RegisterScreen(AuthController &auth, Router &router, QWidget *parent = nullptr);

    TextField *emailField() const { return m_email; }
    TextField *passwordField() const { return m_password; }
    TextField *confirmationField() const { return m_confirmation; }
    Button *submitButton() const { return m_submit; }
    // Only after the server accepted the registration.
    bool isConfirmed() const { return m_result.has_value(); }
    QWidget *confirmationView() const { return m_confirmationView; }
    Button *toLoginButton() const { return m_toLogin; }
    bool isBusy() const;

    void submit();

private:
    bool validate();
    void showConfirmation(const QString &email);

    AuthController &m_auth;
    Router &m_router;
    QWidget *m_form;
    QWidget *m_confirmationView;
    TextField *m_email;
    TextField *m_password;
    TextField *m_confirmation;
    Button *m_submit;
    Button *m_toLogin;
    FormAction *m_register;
    std::optional<QString> m_result;
};

} // namespace mirvo
