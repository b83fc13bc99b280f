#pragma once

#include "kit/dialog_overlay.h"

#include <QStringList>

class QLabel;

namespace mirvo {

// Shows a fresh set of recovery codes, the one time they are ever shown: one per line in the
// server's order, selectable, in a monospace font. "Αντιγραφή" puts them on the clipboard as
// the same lines (no line feed after the last) and says so; "Τους φύλαξα" closes the dialog.
// Nothing else closes it, neither a press beside it nor Escape: codes lost by a slip would be
// gone for good.
class RecoveryCodesDialog : public DialogOverlay {
    Q_OBJECT

public:
    RecoveryCodesDialog(QWidget *context, const QStringList &codes);

    QLabel *codesLabel() const { return m_codes; }
    Button *copyButton() const { return m_copy; }
    Button *doneButton() const { return m_done; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void copy();

    QLabel *m_codes;
    Button *m_copy;
    Button *m_done;
};

// Opens the dialog over context and returns at once.
void showRecoveryCodes(QWidget *context, const QStringList &codes);

} // namespace mirvo
