#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace mirvo {

class AuthController;
class Repo;
class SecurityForm;

// Turns two-factor authentication on, in three steps over context:
// 1. the sheet "Ενεργοποίηση 2FA" asks for the password and sends it for a new key;
// 2. the sheet "Σάρωσε το QR" shows the key as a QR code and as text with a copy button, and
//    sends the first code from the authenticator app (trimmed); on success the user is
//    fetched again, so everything that shows the two-factor status switches;
// 3. the recovery codes that the server issued are shown once.
// Closing a sheet before its step succeeded ends the flow; so does the context going away.
// Completes when the last sheet has closed (the recovery codes are not awaited).
QCoro::Task<> startMfaSetup(QWidget *context, Repo &repo, AuthController &auth);

// The content of the second sheet: the QR code of otpauthUrl, the key as selectable text with
// its copy button, the field for the first code and the button "Ενεργοποίηση" (left for the
// caller to connect).
SecurityForm *makeScanForm(const QString &secret, const QString &otpauthUrl);

} // namespace mirvo
