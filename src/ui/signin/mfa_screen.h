#pragma once

#include "auth_scaffold.h"

#include <qcoro/qcorotask.h>

namespace mirvo {

class AuthController;
class Button;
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
    bool isBusy() const { return m_busy; }

    // Sends the trimmed code; a blank code sends nothing.
    QCoro::Task<> submit();

private:
    void setBusy(bool busy);

    AuthController &m_auth;
    Router &m_router;
    QString m_challenge;
    TextField *m_code;
    Button *m_confirm;
    bool m_busy = false;
};

} // namespace mirvo
