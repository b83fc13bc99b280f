/*
 * Paints one row of the year's category spending by hand rather than with child widgets. It draws
 * the badge, the elided name above a track with a coloured fill, and the amount right-aligned in
 * the top band. With a budget it adds one more line below, in the colour of the budget use. The
 * row grows by kBudgetHeight only when a budget line exists, and its accessible name joins the
 * name, the amount and the budget text.
 */
#include "category_spending_row.h"

#include "core/format.h"
#include "kit/icon_badge.h"
#include "look/colors.h"
#include "look/theme.h"
#include "ui/elements/record_look.h"

#include <QPainter>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kBadge = 36;
constexpr int kBarHeight = 5;
constexpr int kGap = 12;
constexpr int kRowHeight = 52;
constexpr int kBudgetHeight = 18;

} // namespace

CategorySpendingRow::CategorySpendingRow(const CategorySummary &category, double fill, std::optional<BudgetLine> budget,
                                         QWidget *parent)
    : QWidget(parent)
    , m_category(category)
    , m_fill(fill)
    , m_budget(std::move(budget))
{
    // Painted text is not seen by screen readers, so the same facts go into the accessible name.
    QStringList spoken{m_category.name, money(m_category.yearCents)};
    if (m_budget)
        spoken.append(m_budget->text);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor CategorySpendingRow::colorOf(BudgetUse use)
{
    switch (use) {
    case BudgetUse::over:
        return Theme::scheme().error();
    case BudgetUse::near:
        return QColor::fromRgba(colors::kWarningOrange);
    case BudgetUse::within:
        break;
    }
    // within, and any value the switch does not list, ends in green.
    return QColor::fromRgba(colors::kIncomeGreen);
}

QSize CategorySpendingRow::sizeHint() const
{
    // The width is only a hint; the Expanding policy lets the row take the list's width.
    return {240, kRowHeight + (m_budget ? kBudgetHeight : 0)};
}

void CategorySpendingRow::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    const QColor color = mirvo::colorOf(m_category.color);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Badge, name and bar are centred on the top kRowHeight band; the budget line sits below that
    // band.
    const double middle = kRowHeight / 2.0;
    IconBadge::paint(painter, QRectF(0, middle - kBadge / 2.0, kBadge, kBadge), iconFor(m_category.icon), color, 18);

    const QFont amountFont = Theme::font(TextStyle::bodyMedium);
    const QString amount = money(m_category.yearCents);
    // Room for a five-figure amount whatever this row's, so that the bars of all rows end together.
    const QFontMetrics amountMetrics(amountFont);
    const int amountWidth
        = std::max(amountMetrics.horizontalAdvance(amount), amountMetrics.horizontalAdvance(money(9999999)));
    const int left = kBadge + kGap;
    // For example, a row 400 wide with an amount column 60 wide leaves 400 − 48 − 60 − 12 = 280
    // for the name and the bar.
    const int textWidth = width() - left - amountWidth - kGap;

    const QFont nameFont = Theme::font(TextStyle::bodyLarge);
    const QFontMetrics nameMetrics(nameFont);
    // The name, a 6-pixel gap and the bar are centred together on middle. With a name height of 20
    // the block is 31 high, so nameTop is 26 − 15.5 = 10.5.
    const double nameTop = middle - (nameMetrics.height() + 6 + kBarHeight) / 2.0;
    painter.setFont(nameFont);
    painter.setPen(s.onSurface());
    painter.drawText(QRectF(left, nameTop, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_category.name, Qt::ElideRight, textWidth));

    const QRectF track(left, nameTop + nameMetrics.height() + 6, textWidth, kBarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.surfaceContainerHighest());
    painter.drawRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
    // fill scales the track's width, so 0.5 covers half of it; at 0 only the empty track is drawn.
    if (m_fill > 0) {
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * m_fill, kBarHeight)), kBarHeight / 2.0,
                                kBarHeight / 2.0);
    }

    painter.setFont(amountFont);
    painter.setPen(s.onSurface());
    // The amount is right-aligned across the whole width and lands in the space that textWidth
    // left free.
    painter.drawText(QRectF(0, 0, width(), kRowHeight), Qt::AlignRight | Qt::AlignVCenter, amount);

    if (m_budget) {
        const QFont budgetFont = Theme::font(TextStyle::bodySmall);
        painter.setFont(budgetFont);
        painter.setPen(colorOf(m_budget->use));
        // The budget line runs from the name's left edge to the row's right edge, so it also
        // passes under the amount column.
        painter.drawText(QRectF(left, track.bottom() + 4, width() - left, kBudgetHeight), Qt::AlignLeft | Qt::AlignTop,
                         QFontMetrics(budgetFont).elidedText(m_budget->text, Qt::ElideRight, width() - left));
    }
}

} // namespace mirvo
