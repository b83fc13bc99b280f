#pragma once

#include "kit/dialog_overlay.h"

#include <QCoroTask>

#include <optional>

class QBoxLayout;

namespace mirvo {

// Whether deleting a subscription also deletes the charges already booked as expenses. Three
// ways out: "Άκυρο" (and Escape, or a press beside the dialog) answers nothing, "Μόνο τη
// συνδρομή" answers false, "Και τις χρεώσεις" answers true. The actions sit on one row when
// they fit, one under the other in narrow windows.
class DeleteChargesDialog : public DialogOverlay {
    Q_OBJECT

public:
    explicit DeleteChargesDialog(QWidget *context);

    Button *cancelButton() const { return m_cancel; }
    Button *keepChargesButton() const { return m_keepCharges; }
    Button *deleteChargesButton() const { return m_deleteCharges; }

protected:
    QSize panelSize(const QSize &available) const override;

private:
    Button *m_cancel;
    Button *m_keepCharges;
    Button *m_deleteCharges;
    QBoxLayout *m_actions;
};

// Opens the dialog; completes with the answer, or none when the user backed out.
QCoro::Task<std::optional<bool>> askDeleteCharges(QWidget *context);

} // namespace mirvo
