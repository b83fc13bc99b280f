#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace mirvo {

class AuthController;
class Repo;

// Turns two-factor authentication off, in the sheet "Απενεργοποίηση 2FA": the password (as
// typed) and a code of the authenticator or a recovery code (trimmed, sent even when empty:
// the server decides). On success the user is fetched again, so the two-factor status switches
// everywhere, the sheet closes and the context says "Το 2FA απενεργοποιήθηκε.". A sheet closed
// meanwhile does not stop the request. Completes when the sheet closes.
QCoro::Task<> disableMfa(QWidget *context, Repo &repo, AuthController &auth);

} // namespace mirvo
