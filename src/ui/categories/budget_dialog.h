#pragma once

#include "kit/dialog_overlay.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirvo {

class Button;
class TextField;

// Asks for a category's monthly budget. The field starts with the current amount, or empty
// for none; "Αποθήκευση" closes the dialog with the amount read from the text, 0 when the
// text holds none (so an emptied field removes the budget); "Άκυρο", Escape or a press beside
// the dialog close it with no result. It refuses nothing.
class BudgetDialog : public DialogOverlay {
    Q_OBJECT

public:
    BudgetDialog(QWidget *context, const QString &categoryName, qint64 currentCents);

    // The cents chosen, or none when the dialog was closed without saving.
    static QCoro::Task<std::optional<qint64>> ask(QWidget *context, const QString &categoryName, qint64 currentCents);

    TextField *field() const { return m_field; }
    Button *saveButton() const { return m_save; }
    Button *cancelButton() const { return m_cancel; }

private:
    void save();

    TextField *m_field;
    Button *m_cancel;
    Button *m_save;
};

} // namespace mirvo
