#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace mirvo {

class Repo;

// Changes the signed-in user's password in the sheet "Αλλαγή κωδικού": the current password,
// the new one twice (12 characters at least) and, when two-factor is on, a code. The fields are
// checked only when "Αλλαγή" is pressed and sent exactly as typed. Success closes the sheet and
// shows the server's message on the context; a refusal is shown in the sheet, which keeps
// every input. The session on this device stays as it is. Completes when the sheet closes.
QCoro::Task<> changePassword(QWidget *context, Repo &repo, bool mfaEnabled);

} // namespace mirvo
