/*
 * Paints every row of the transaction list from model data, with no widgets. Each index's KindRole
 * selects totals, a day heading, a transaction or an empty end row, and sizeHint gives each kind a
 * fixed height. paint centres a column at most kColumnWidth wide inside the row and passes it to
 * the painter for that kind. Transaction rows get their RowLook from the model through lookAt.
 */
#include "transaction_delegate.h"

#include "core/format.h"
#include "kit/icon_badge.h"
#include "kit/paint_helpers.h"
#include "look/colors.h"
#include "look/theme.h"
#include "transaction_list_model.h"

#include <QAbstractItemView>
#include <QPainter>

namespace mirvo {

namespace {

using RowKind = TransactionListModel::RowKind;

constexpr int kSideMargin = 16;
constexpr int kTotalsHeight = 44;
constexpr int kDayHeight = 36;
constexpr int kRowHeight = 64;
constexpr int kBadgeSize = 40;
constexpr int kGap = 16;
constexpr int kRowRadius = 12;

// Expense takes the ordinary text colour, income a fixed green and transfer the secondary text
// colour. The colour is used for the amount, and also for the badge when the look has no badge
// colour.
QColor toneColor(RowTone tone)
{
    switch (tone) {
    case RowTone::income:
        return QColor::fromRgba(colors::kIncomeGreen);
    case RowTone::transfer:
        return Theme::scheme().onSurfaceVariant();
    case RowTone::expense:
        break;
    }
    return Theme::scheme().onSurface();
}

QFont amountFont()
{
    QFont font = Theme::font(TextStyle::titleSmall);
    font.setWeight(QFont::Bold);
    return font;
}

RowKind kindOf(const QModelIndex &index)
{
    return static_cast<RowKind>(index.data(TransactionListModel::KindRole).toInt());
}

} // namespace

TransactionDelegate::TransactionDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize TransactionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the height depends on the kind; the width is whatever the view offers.
    const int width = option.rect.width();
    switch (kindOf(index)) {
    case RowKind::totals:
        return {width, kTotalsHeight};
    case RowKind::day:
        return {width, kDayHeight};
    case RowKind::transaction:
        return {width, kRowHeight};
    case RowKind::end:
        break;
    }
    return {width, kEndSpace};
}

void TransactionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Example: a 1000-pixel row gives a width of 720 and a left offset of (1000-720)/2 = 140. A
    // 600-pixel row keeps all 600 pixels with an offset of 0.
    const int width = qMin(option.rect.width(), kColumnWidth);
    const QRect column(option.rect.left() + (option.rect.width() - width) / 2, option.rect.top(), width,
                       option.rect.height());
    // save and restore around the whole switch keep the font, pen, brush and antialiasing set here
    // from carrying into the next row the view paints.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (kindOf(index)) {
    case RowKind::totals:
        paintTotals(*painter, column.adjusted(kSideMargin, 0, -kSideMargin, 0), index);
        break;
    case RowKind::day:
        paintDay(*painter, column.adjusted(kSideMargin, 0, -kSideMargin, 0), index);
        break;
    case RowKind::transaction:
        // A transaction is inset by only half the margin (8 pixels) because paintTransaction
        // insets another 8 for its content. The hover shape reaches further out, while the content
        // lines up with the 16-pixel margin of the totals and headings.
        paintTransaction(*painter, column.adjusted(kSideMargin / 2, 0, -kSideMargin / 2, 0), option, index);
        break;
    case RowKind::end:
        break;
    }
    painter->restore();
}

void TransactionDelegate::paintTotals(QPainter &painter, const QRect &column, const QModelIndex &index) const
{
    const QString expenses = tr("Έξοδα ") + money(index.data(TransactionListModel::ExpenseTotalRole).toLongLong());
    const QString income = tr("Έσοδα ") + money(index.data(TransactionListModel::IncomeTotalRole).toLongLong());
    painter.setFont(Theme::font(TextStyle::titleSmall));
    painter.setPen(Theme::scheme().onSurface());
    painter.drawText(column, Qt::AlignLeft | Qt::AlignVCenter, expenses);
    painter.setPen(QColor::fromRgba(colors::kIncomeGreen));
    painter.drawText(column, Qt::AlignRight | Qt::AlignVCenter, income);
}

void TransactionDelegate::paintDay(QPainter &painter, const QRect &column, const QModelIndex &index) const
{
    painter.setFont(Theme::font(TextStyle::labelMedium));
    painter.setPen(Theme::scheme().onSurfaceVariant());
    // The 6-pixel bottom inset puts the heading near the foot of its 36-pixel row, closer to the
    // transactions below it.
    painter.drawText(column.adjusted(0, 0, 0, -6), Qt::AlignLeft | Qt::AlignBottom,
                     dayHeading(index.data(TransactionListModel::DateRole).toString()));
}

void TransactionDelegate::paintTransaction(QPainter &painter, const QRect &column, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    // The cast takes the index's model to be a TransactionListModel; its lookAt supplies the row's
    // title, subtitle, amount and badge.
    const auto *model = static_cast<const TransactionListModel *>(index.model());
    const RowLook look = model->lookAt(index.row());
    const ColorScheme &scheme = Theme::scheme();
    const QColor rowColor = toneColor(look.tone);

    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The focus ring appears only on a selected row, and only while the view holds keyboard focus.
    // A null widget, or one that is not a view, never gets the ring.
    const bool focused = selected && view && view->hasFocus();
    // Each row's shape is inset 2 pixels at top and bottom, which leaves a 4-pixel gap between
    // neighbouring rounded shapes.
    const QRectF shape = QRectF(column).adjusted(0, 2, 0, -2);
    if (selected || hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::stateLayer(scheme.onSurface(), hovered, false, selected));
        painter.drawRoundedRect(shape, kRowRadius, kRowRadius);
    }
    if (focused)
        paint::focusRing(painter, shape, kRowRadius);

    QRect inner = column.adjusted(kSideMargin / 2, 0, -kSideMargin / 2, 0);
    // For a 64-pixel row starting at y=0, QRect's integer centre is 31, so the badge top is
    // 31-20+0.5 = 11.5.
    const QRectF badge(inner.left(), inner.center().y() - kBadgeSize / 2.0 + 0.5, kBadgeSize, kBadgeSize);
    IconBadge::paint(painter, badge, look.badgeIcon, look.badgeColor.value_or(rowColor));
    inner.setLeft(inner.left() + kBadgeSize + kGap);

    // The amount is drawn first, and the text area then shrinks by its measured width plus the
    // gap. This way the title and subtitle are elided against the space the amount leaves.
    const QString amount = money(look.shownCents, {.withSign = look.withSign});
    const QFont amountType = amountFont();
    const int amountWidth = QFontMetrics(amountType).horizontalAdvance(amount);
    painter.setFont(amountType);
    painter.setPen(rowColor);
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, amount);
    inner.setRight(inner.right() - amountWidth - kGap);

    const QFont titleType = Theme::font(TextStyle::bodyLarge);
    const QFont subtitleType = Theme::font(TextStyle::bodySmall);
    const QFontMetrics titleMetrics(titleType);
    const QFontMetrics subtitleMetrics(subtitleType);
    const bool twoLines = !look.subtitle.isEmpty();
    // Example: a 20-pixel title over a 16-pixel subtitle gives 20+16+2 = 38, so the block starts
    // 19 pixels above the centre, plus 1. With no subtitle, the title alone is centred.
    const int textHeight = titleMetrics.height() + (twoLines ? subtitleMetrics.height() + 2 : 0);
    const int top = inner.center().y() - textHeight / 2 + 1;
    painter.setFont(titleType);
    painter.setPen(scheme.onSurface());
    painter.drawText(QRect(inner.left(), top, inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(look.title, Qt::ElideRight, inner.width()));
    if (twoLines) {
        painter.setFont(subtitleType);
        painter.setPen(scheme.onSurfaceVariant());
        painter.drawText(QRect(inner.left(), top + titleMetrics.height() + 2, inner.width(), subtitleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         subtitleMetrics.elidedText(look.subtitle, Qt::ElideRight, inner.width()));
    }
}

} // namespace mirvo
