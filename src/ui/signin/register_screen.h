#pragma once

#include "auth_scaffold.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirvo {

class AuthController;
class Button;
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
    bool isBusy() const { return m_busy; }

    QCoro::Task<> submit();

private:
    bool validate();
    void setBusy(bool busy);
    void showConfirmation(const QString &email);

    AuthController &m_auth;
    Router &m_router;
    QWidget *m_form;
    QWidget *m_confirmationView;
    TextField *m_email;
    TextField *m_password;
    TextField *m_confirmation;
    Button *m_submit;
    bool m_busy = false;
    std::optional<QString> m_result;
};

} // namespace mirvo
