/*
 * Paints each history row by hand: a hover layer and a focus ring on a rounded rectangle, then an
 * elided title taken from the display role over an elided subtitle from SubtitleRole. rowHeight
 * adds the two fonts' line heights to fixed padding. It is static, so the sheet can size its list
 * without a delegate instance, and sizeHint gives every row that same height.
 */
#include "audit_delegate.h"

#include "audit_model.h"
#include "kit/paint_helpers.h"
#include "look/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace mirvo {

namespace {
constexpr int kVerticalPadding = 8;
constexpr int kLineGap = 2;
constexpr int kFocusRadius = 8;
} // namespace

int AuditDelegate::rowHeight()
{
    // Example: with line heights of 24 and 20 this gives 8 + 24 + 2 + 20 + 8 = 62 pixels.
    return kVerticalPadding + QFontMetrics(Theme::font(TextStyle::bodyLarge)).height() + kLineGap
        + QFontMetrics(Theme::font(TextStyle::bodyMedium)).height() + kVerticalPadding;
}

QSize AuditDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight()};
}

void AuditDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ColorScheme &scheme = Theme::scheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the rounded shape and the ring stay inside the row's rectangle.
    const QRectF area = QRectF(option.rect).adjusted(1, 1, -1, -1);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const QColor layer = paint::stateLayer(scheme.onSurface(), hovered, false);
    // Nothing is filled when the layer comes back fully transparent.
    if (layer.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(layer);
        painter->drawRoundedRect(area, kFocusRadius, kFocusRadius);
    }
    if (focused)
        paint::focusRing(*painter, area, kFocusRadius);

    const QFont titleFont = Theme::font(TextStyle::bodyLarge);
    const QFont subtitleFont = Theme::font(TextStyle::bodyMedium);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const QRect text = option.rect.adjusted(8, kVerticalPadding, -8, -kVerticalPadding);
    const QRect titleRect(text.left(), text.top(), text.width(), titleMetrics.height());
    // bottom() is inclusive, so the +1 starts the subtitle just below the title, before the gap.
    const QRect subtitleRect(text.left(), titleRect.bottom() + 1 + kLineGap, text.width(), subtitleMetrics.height());

    painter->setFont(titleFont);
    painter->setPen(scheme.onSurface());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, titleRect.width()));
    painter->setFont(subtitleFont);
    painter->setPen(scheme.onSurfaceVariant());
    painter->drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      subtitleMetrics.elidedText(index.data(AuditModel::SubtitleRole).toString(), Qt::ElideRight,
                                                 subtitleRect.width()));
    painter->restore();
}

} // namespace mirvo
