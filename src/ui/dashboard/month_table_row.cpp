/*
 * Paints a month's row directly: the name in a fixed-width column at the left, then three equal
 * columns for expenses, income and net. The same four values are joined into the accessible name.
 * Column widths are recomputed from the widget's width at each paint.
 */
#include "month_table_row.h"

#include "core/format.h"
#include "look/colors.h"
#include "look/theme.h"

#include <QPainter>

namespace mirvo {

namespace {

// Together with the Fixed vertical policy set in the constructor, this keeps every row the same
// height.
constexpr int kHeight = 26;
constexpr int kGap = 8;

QFont withWeight(TextStyle style, bool bold)
{
    QFont font = Theme::font(style);
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace

MonthTableRow::MonthTableRow(const MonthSummary &month, bool isCurrentMonth, QWidget *parent)
    : QWidget(parent)
    , m_month(month)
    , m_current(isCurrentMonth)
{
    setAccessibleName(tr("%1: έξοδα %2, έσοδα %3, καθαρά %4")
                          .arg(monthName(int(month.month)), money(month.expenses), money(month.income),
                               money(month.net, {.withSign = true})));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MonthTableRow::sizeHint() const
{
    // The name column plus 80 pixels for each of the three amounts; the gaps are not counted.
    return {kNameWidth + 3 * 80, kHeight};
}

void MonthTableRow::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    const QColor green = QColor::fromRgba(colors::kIncomeGreen);
    QPainter painter(this);
    // Width left after the name column and three gaps, split three ways; a width of 400 gives (400
    // − 92 − 24) / 3 = 94 per column, with cell(2) running from 304 to 398.
    const int column = (width() - kNameWidth - 3 * kGap) / 3;
    const auto cell
        = [&](int index) { return QRectF(kNameWidth + kGap + index * (column + kGap), 0, column, height()); };

    painter.setFont(withWeight(TextStyle::bodyMedium, m_current));
    painter.setPen(s.onSurface());
    painter.drawText(QRectF(0, 0, kNameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     monthName(int(m_month.month)));
    painter.setFont(Theme::font(TextStyle::bodyMedium));
    painter.drawText(cell(0), Qt::AlignLeft | Qt::AlignVCenter, money(m_month.expenses));
    painter.setPen(green);
    painter.drawText(cell(1), Qt::AlignLeft | Qt::AlignVCenter, money(m_month.income));
    painter.setFont(withWeight(TextStyle::bodyMedium, true));
    // A net of exactly zero counts as positive and is drawn green.
    painter.setPen(m_month.net < 0 ? s.error() : green);
    painter.drawText(cell(2), Qt::AlignRight | Qt::AlignVCenter, money(m_month.net, {.withSign = true}));
}

} // namespace mirvo
