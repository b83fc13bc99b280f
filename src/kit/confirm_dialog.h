#pragma once

#include "dialog_overlay.h"

class QLabel;

namespace mirvo {

// A yes-or-no question: title, message and two actions, a text button "Άκυρο" that answers
// false and a filled button with the confirming label that answers true (in the error colour
// when destructive). Every other way out (Escape, a press beside the dialog) answers false.
// finished() carries a bool; a dismissal's invalid QVariant also reads as false.
class ConfirmDialog : public DialogOverlay {
    Q_OBJECT

public:
    ConfirmDialog(QWidget *context, const QString &title, const QString &message, const QString &confirmLabel,
                  bool destructive);

    Button *confirmButton() const { return m_confirm; }
    Button *cancelButton() const { return m_cancel; }

private:
    Button *m_cancel;
    Button *m_confirm;
};

} // namespace mirvo
