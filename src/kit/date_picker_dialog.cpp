/*
 * Wraps a DatePicker in a centred modal overlay, with a muted title, a headline showing the
 * selected date, and Άκυρο and OK buttons. The headline follows the picker's dateSelected signal.
 * OK finishes the overlay with the picker's current selection and Άκυρο dismisses it, so a date
 * leaves the dialog only through OK.
 */
#include "date_picker_dialog.h"

#include "button.h"
#include "date_picker.h"
#include "look/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kWidth = 328;
constexpr int kWindowMargin = 16;

// Always formats with a Greek locale, whatever the system locale is: abbreviated weekday, day,
// abbreviated month name and four-digit year.
QString headlineOf(QDate date)
{
    return QLocale(QLocale::Greek, QLocale::Greece).toString(date, QStringLiteral("ddd, d MMM yyyy"));
}
} // namespace

// m_headline reads m_picker->selectedDate() while it is built, which works because m_picker is
// declared, and so initialised, before m_headline.
DatePickerDialog::DatePickerDialog(QWidget *context, QDate initial, QDate today)
    : ModalOverlay(context, Placement::centered)
    , m_picker(new DatePicker(initial.isValid() ? initial : today, today))
    , m_headline(new QLabel(headlineOf(m_picker->selectedDate())))
    , m_ok(new Button(QStringLiteral("OK"), Button::Variant::text))
{
    const QString title = tr("Επιλογή ημερομηνίας");
    panel()->setAccessibleName(title);
    auto *layout = new QVBoxLayout(panel());
    layout->setContentsMargins(12, 16, 12, 8);
    layout->setSpacing(8);
    auto *supporting = new QLabel(title);
    supporting->setFont(Theme::font(TextStyle::labelLarge));
    supporting->setForegroundRole(QPalette::PlaceholderText);
    supporting->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(supporting);
    m_headline->setFont(Theme::font(TextStyle::headlineSmall));
    m_headline->setContentsMargins(12, 0, 12, 8);
    layout->addWidget(m_headline);
    layout->addWidget(m_picker);

    auto *cancel = new Button(tr("Άκυρο"), Button::Variant::text);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(m_ok);
    layout->addLayout(actions);
    setDefaultButton(m_ok);

    connect(m_picker, &DatePicker::dateSelected, this, [this](QDate date) { m_headline->setText(headlineOf(date)); });
    connect(cancel, &Button::clicked, this, &ModalOverlay::dismiss);
    connect(m_ok, &Button::clicked, this, [this] { finish(m_picker->selectedDate()); });
}

QSize DatePickerDialog::panelSize(const QSize &available) const
{
    // The width is at most 328 and keeps 16 units clear on each side of a narrow window; a window
    // 300 wide gives 268. The height is the layout's size hint, capped the same way.
    const int width = qMin(kWidth, available.width() - 2 * kWindowMargin);
    return {width, qMin(panel()->layout()->totalSizeHint().height(), available.height() - 2 * kWindowMargin)};
}

} // namespace mirvo
