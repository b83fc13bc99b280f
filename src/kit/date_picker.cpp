/*
 * Shows a month grid, or on a second stacked page a list of years, for picking a date between
 * kFirstDate and kLastDate. m_month always holds the first day of the shown month; showMonth
 * refuses months out of range, and rebuildDays recreates the day buttons in a group keyed by day
 * number, so a click's id together with m_month gives the date emitted by dateSelected. The month
 * button switches between the day page (index 0) and the year page (index 1), and picking a year
 * keeps the month number and returns to the days.
 */
#include "date_picker.h"

#include "button.h"
#include "day_button.h"
#include "flow_layout.h"
#include "icon_button.h"
#include "look/theme.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mirvo {

const QDate DatePicker::kFirstDate(2000, 1, 1);
// January 2100 is the last month shown, and in it only the first day can be picked.
const QDate DatePicker::kLastDate(2100, 1, 1);

namespace {
constexpr int kWeeks = 6;
// Day and month names are Greek whatever the system locale.
const QLocale kGreek(QLocale::Greek, QLocale::Greece);

QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}
} // namespace

DatePicker::DatePicker(QDate selected, QDate today, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_today(today)
    , m_month(firstOfMonth(selected.isValid() ? selected : today))
    , m_monthButton(new Button(QString(), Button::Variant::text))
    , m_previous(new IconButton(QStringLiteral("chevron_left"), tr("Προηγούμενος μήνας")))
    , m_next(new IconButton(QStringLiteral("chevron_right"), tr("Επόμενος μήνας")))
    , m_days(new QGridLayout)
    , m_dayGroup(new QButtonGroup(this))
    , m_pages(new QStackedLayout)
    , m_yearPage(new QScrollArea)
{
    // For example, a selection of 1999-05-10 opens January 2000.
    m_month = qBound(firstOfMonth(kFirstDate), m_month, firstOfMonth(kLastDate));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    m_monthButton->setIconName(QStringLiteral("arrow_drop_down"));
    header->addWidget(m_monthButton);
    header->addStretch();
    header->addWidget(m_previous);
    header->addWidget(m_next);
    layout->addLayout(header);
    layout->addLayout(m_pages);

    auto *dayPage = new QWidget;
    auto *dayLayout = new QVBoxLayout(dayPage);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    auto *weekdays = new QGridLayout;
    weekdays->setSpacing(0);
    for (int day = 1; day <= 7; ++day) {
        // QLocale counts days 1 to 7 from Monday, matching the Monday-first grid.
        auto *label = new QLabel(kGreek.standaloneDayName(day, QLocale::NarrowFormat));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Theme::font(TextStyle::bodySmall));
        label->setFixedHeight(32);
        weekdays->addWidget(label, 0, day - 1);
    }
    dayLayout->addLayout(weekdays);
    m_days->setSpacing(0);
    dayLayout->addLayout(m_days);
    m_pages->addWidget(dayPage);

    auto *years = new QWidget;
    auto *yearLayout = new FlowLayout(years, 4);
    // The loop runs from 2000 to 2100 inclusive, 101 buttons, with the current year marked.
    for (int year = kFirstDate.year(); year <= kLastDate.year(); ++year) {
        auto *button = new DayButton(QString::number(year), QString::number(year), year == m_today.year());
        button->setCheckable(false);
        button->setFixedWidth(72);
        connect(button, &DayButton::clicked, this, [this, year] {
            const QDate target(year, m_month.month(), 1);
            // For example, choosing 2100 while June is shown clamps to January 2100.
            showMonth(qBound(firstOfMonth(kFirstDate), target, firstOfMonth(kLastDate)));
            showYears(false);
        });
        yearLayout->addWidget(button);
    }
    auto *yearScroll = static_cast<QScrollArea *>(m_yearPage);
    yearScroll->setWidget(years);
    yearScroll->setWidgetResizable(true);
    yearScroll->setFrameShape(QFrame::NoFrame);
    yearScroll->setFocusPolicy(Qt::NoFocus);
    yearScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The years take the room of the weeks, so switching pages keeps the dialog still.
    yearScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pages->addWidget(m_yearPage);

    connect(m_monthButton, &Button::clicked, this, [this] { showYears(m_pages->currentIndex() == 0); });
    connect(m_previous, &IconButton::clicked, this, [this] { showMonth(m_month.addMonths(-1)); });
    connect(m_next, &IconButton::clicked, this, [this] { showMonth(m_month.addMonths(1)); });
    connect(m_dayGroup, &QButtonGroup::idClicked, this, [this](int day) {
        // The button id is its day number, so the date is rebuilt from the shown month.
        m_selected = QDate(m_month.year(), m_month.month(), day);
        emit dateSelected(m_selected);
    });
    rebuildDays();
}

void DatePicker::showMonth(QDate anyDayOfMonth)
{
    const QDate month = firstOfMonth(anyDayOfMonth);
    // Out-of-range months are ignored, though the arrows are already disabled at both ends.
    if (month < firstOfMonth(kFirstDate) || month > firstOfMonth(kLastDate))
        return;
    m_month = month;
    rebuildDays();
}

void DatePicker::showYears(bool shown)
{
    m_pages->setCurrentIndex(shown ? 1 : 0);
    m_previous->setVisible(!shown);
    m_next->setVisible(!shown);
}

void DatePicker::rebuildDays()
{
    // Deleting a button also takes it out of the group and the grid.
    for (QAbstractButton *button : m_dayGroup->buttons())
        delete button;
    const QString monthName = kGreek.standaloneMonthName(m_month.month(), QLocale::LongFormat);
    m_monthButton->setText(QStringLiteral("%1 %2").arg(monthName).arg(m_month.year()));
    m_monthButton->updateGeometry();
    m_previous->setEnabled(m_month > firstOfMonth(kFirstDate));
    m_next->setEnabled(m_month < firstOfMonth(kLastDate));

    // For example, a month starting on Wednesday has 2 blanks, so day 1 sits in row 0, column 2.
    const int leadingBlanks = m_month.dayOfWeek() - 1; // Monday first
    for (int day = 1; day <= m_month.daysInMonth(); ++day) {
        const QDate date(m_month.year(), m_month.month(), day);
        auto *button = new DayButton(QString::number(day), kGreek.toString(date, QLocale::LongFormat), date == m_today);
        // Only days after 2100-01-01 are disabled; every other shown day lies in range.
        button->setEnabled(date >= kFirstDate && date <= kLastDate);
        // A selection in another month leaves every button of this month unchecked.
        button->setChecked(date == m_selected);
        m_dayGroup->addButton(button, day);
        const int cell = leadingBlanks + day - 1;
        // A 31-day month starting on Sunday fills cells 6 to 36, reaching row 5, the sixth row.
        m_days->addWidget(button, cell / 7, cell % 7);
    }
    // Six rows always, so the picker keeps its height from month to month.
    for (int row = 0; row < kWeeks; ++row)
        m_days->setRowMinimumHeight(row, 40);
}

} // namespace mirvo
