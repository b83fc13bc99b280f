#pragma once

#include <QCoroTask>
#include <QVariant>

#include <optional>

class QWidget;

namespace mirvo {

class ModalOverlay;

// Opens an overlay (a sheet or a dialog) and waits for its answer: an invalid value when the
// user dismissed it or when it went away with its window unanswered.
QCoro::Task<QVariant> openForAnswer(ModalOverlay *overlay);

// Opens content as a form: a dialog in windows at least 700 units wide, a bottom sheet in
// narrower ones. Completes with the value the form closed with (closeFormSheet), or none when
// the user dismissed it.
QCoro::Task<std::optional<QVariant>> showFormSheet(QWidget *context, const QString &title, QWidget *content);
// Closes the form sheet that holds content, answering value.
void closeFormSheet(QWidget *content, const QVariant &value = true);

// A yes-or-no question; true only when the user presses the confirming button.
QCoro::Task<bool> confirm(QWidget *context, const QString &title, const QString &message, const QString &confirmLabel,
                          bool destructive = false);

} // namespace mirvo
