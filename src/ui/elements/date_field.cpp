/*
 * Read-only date field. m_date holds the ISO text, and refresh rebuilds the shown text and the
 * trailing button from it. A press on the field fires activated, which opens the picker, and the
 * picked date comes back through change. setDateText updates without a signal, while change also
 * emits dateChanged, so only the user's actions signal.
 */
#include "date_field.h"

#include "core/format.h"
#include "kit/date_picker_dialog.h"
#include "kit/icon_button.h"

#include <QPointer>

namespace mirvo {

namespace {

const QString kNoDate = QStringLiteral("—");

} // namespace

DateField::DateField(const QString &label, const QString &dateText, bool clearable, const Clock &clock, QWidget *parent)
    : TextField(label, parent)
    , m_date(dateText)
    , m_clearable(clearable)
    , m_clock(clock)
{
    setActivatable(true);
    connect(this, &TextField::activated, this, &DateField::openPicker);
    refresh();
}

void DateField::setDateText(const QString &dateText)
{
    m_date = dateText;
    refresh();
}

void DateField::change(const QString &dateText)
{
    setDateText(dateText);
    emit dateChanged(dateText);
}

// Runs after every date change; removing the old trailing buttons first leaves only the one added
// here.
void DateField::refresh()
{
    QString shown = kNoDate;
    if (!m_date.isEmpty()) {
        try {
            shown = fullDate(m_date);
        } catch (const DateTimeFormatError &) {
            // Not a date the picker could have made; show it as it is rather than hide it.
            shown = m_date;
        }
    }
    setText(shown);
    removeTrailingButtons();
    if (m_clearable && !m_date.isEmpty()) {
        IconButton *clear = addTrailingButton(QStringLiteral("close"), tr("Καθαρισμός"));
        // Clearing goes through change, so dateChanged fires with an empty text.
        connect(clear, &IconButton::clicked, this, [this] { change(QString()); });
    } else {
        // Only a sign: a press on it is a press on the field.
        IconButton *calendar = addTrailingButton(QStringLiteral("calendar_today"), tr("Επιλογή ημερομηνίας"));
        calendar->setFocusPolicy(Qt::NoFocus);
        calendar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void DateField::openPicker()
{
    // An empty or malformed m_date gives an invalid QDate, and the clock's today is passed
    // alongside it.
    auto *dialog = new DatePickerDialog(this, QDate::fromString(m_date, Qt::ISODate), m_clock.today());
    // The dialog can finish after the field is gone; the QPointer makes a late pick do nothing,
    // and an invalid result, from dismissing, changes nothing.
    QPointer<DateField> self(this);
    connect(dialog, &ModalOverlay::finished, this, [self](const QVariant &picked) {
        if (self && picked.isValid())
            self->change(isoOf(picked.toDate()));
    });
    dialog->open();
}

} // namespace mirvo
