/*
 * Holds one month as a date and shows it as its month name and year between two step buttons. A
 * click on either button moves the held month by one through steppedMonth, relabels it and emits
 * stepped with the new month. setMonth only relabels and emits nothing, so a month set from
 * outside raises no signal.
 */
#include "month_row.h"

#include "core/format.h"
#include "kit/icon_button.h"
#include "look/theme.h"
#include "month_listing.h"

#include <QHBoxLayout>
#include <QLabel>

namespace mirvo {

MonthRow::MonthRow(QDate month, QWidget *parent)
    : QWidget(parent)
    , m_previous(new IconButton(QStringLiteral("chevron_left"), tr("Προηγούμενος μήνας")))
    , m_name(new QLabel)
    , m_next(new IconButton(QStringLiteral("chevron_right"), tr("Επόμενος μήνας")))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_previous);
    m_name->setFont(Theme::font(TextStyle::titleMedium));
    m_name->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_next);
    connect(m_previous, &IconButton::clicked, this, [this] { step(-1); });
    connect(m_next, &IconButton::clicked, this, [this] { step(1); });
    setMonth(month);
}

void MonthRow::setMonth(QDate month)
{
    m_month = month;
    m_name->setText(monthName(month.month()) + QLatin1Char(' ') + QString::number(month.year()));
}

QString MonthRow::text() const
{
    return m_name->text();
}

// The label changes before the signal goes out, so a slot that reads text() or month() already
// sees the new month.
void MonthRow::step(int months)
{
    setMonth(steppedMonth(m_month, months));
    emit stepped(m_month);
}

} // namespace mirvo
