#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace mirvo {

class Repo;

// Replaces the recovery codes, in the sheet "Νέοι κωδικοί ανάκτησης": the password (as typed)
// and a code (trimmed, sent even when empty). On success the sheet closes and the new codes
// are shown once over context; the old ones stop working. Completes when the sheet closes.
QCoro::Task<> regenerateCodes(QWidget *context, Repo &repo);

} // namespace mirvo
