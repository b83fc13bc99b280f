#pragma once

#include "auth_scaffold.h"

namespace mirvo {

class ApiException;
class AuthController;
class Button;
class FormAction;
class Router;
class TextField;

// "/mfa": the second factor of a sign-in, an authenticator code or a recovery code, sent with
// the challenge that the sign-in step carried here ("" when the move carried none).
class MfaScreen : public AuthScaffold {
    Q_OBJECT

public:
    MfaScreen(AuthController &auth, Router &router, QString challenge, QWidget *parent = nullptr);

    QString challenge() const { return m_challenge; }
    TextField *codeField() const { return m_code; }
    Button *confirmButton() const { return m_confirm; }
    bool isBusy() const;

    // Sends the trimmed code; a blank code sends nothing.
    void submit();

private:
    void showRefusal(const ApiException &refusal);

    AuthController &m_auth;
    Router &m_router;
    QString m_challenge;
    TextField *m_code;
    Button *m_confirm;
    FormAction *m_verify;
};

} // namespace mirvo
