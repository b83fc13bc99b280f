#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace mirvo {

class Repo;

// Asks the server to move the account to a new e-mail address, in the sheet "Αλλαγή email":
// the new address (trimmed), the password (as typed) and, when two-factor is on, a code. No
// field is checked here: empty ones are sent and the server's answer is what the user sees.
// The server confirms the new address by mail, so the address shown stays as it is until
// then. Completes when the sheet closes.
QCoro::Task<> changeEmail(QWidget *context, Repo &repo, bool mfaEnabled);

} // namespace mirvo
