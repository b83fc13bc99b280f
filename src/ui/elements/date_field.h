#pragma once

#include "kit/text_field.h"
#include "platform/clock.h"

namespace mirvo {

// A read-only field holding a calendar date ("yyyy-MM-dd", empty for none), shown as a full
// Greek date or "—". A press opens the date picker (from 2000 to 2100) at the field's date or
// at the clock's today; picking sets the date, dismissing changes nothing. When clearable and
// holding a date, a cross at the end clears it; otherwise a calendar icon sits there.
class DateField : public TextField {
    Q_OBJECT

public:
    // The clock outlives the field (the screen's, from the container).
    DateField(const QString &label, const QString &dateText, bool clearable, const Clock &clock,
              QWidget *parent = nullptr);

    QString dateText() const { return m_date; }
    void setDateText(const QString &dateText);
    // The picker, as a press on the field opens it.
    void openPicker();

signals:
    // Only on the user's change; an empty text when cleared.
    void dateChanged(const QString &dateText);

private:
    void refresh();
    void change(const QString &dateText);

    QString m_date;
    bool m_clearable;
    const Clock &m_clock;
};

} // namespace mirvo
