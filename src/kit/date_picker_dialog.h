#pragma once

#include "modal_overlay.h"

#include <QDate>

class QLabel;

namespace mirvo {

class DatePicker;

// The date picker in a dialog: the chosen date in large type over the calendar, "Άκυρο" and
// "OK". It starts at initial, or at today when initial is invalid. finished() carries the
// picked QDate, or an invalid QVariant when dismissed.
class DatePickerDialog : public ModalOverlay {
    Q_OBJECT

public:
    DatePickerDialog(QWidget *context, QDate initial, QDate today);

    DatePicker *picker() const { return m_picker; }
    Button *okButton() const { return m_ok; }

protected:
    QSize panelSize(const QSize &available) const override;

private:
    DatePicker *m_picker;
    QLabel *m_headline;
    Button *m_ok;
};

} // namespace mirvo
