#include "navigation_item.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"

#include <QPainter>

namespace mirvo {

namespace {
constexpr int kIconSize = 24;
constexpr int kPillWidth = 56;
constexpr int kPillHeight = 32;
constexpr int kInlineHeight = 56;
} // namespace

NavigationItem::NavigationItem(const QString &iconName, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setItemLayout(Layout::stacked);
}

void NavigationItem::setItemLayout(Layout layout)
{
    m_layout = layout;
    setFont(Theme::font(layout == Layout::inline_ ? TextStyle::labelLarge : TextStyle::labelMedium));
    setSizePolicy(layout == Layout::inline_ ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize NavigationItem::sizeHint() const
{
    if (m_layout == Layout::inline_)
        return {kIconSize + 48 + fontMetrics().horizontalAdvance(text()), kInlineHeight};
    return {qMax(kPillWidth, fontMetrics().horizontalAdvance(text())) + 8, 64};
}

void NavigationItem::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    const bool selected = isChecked();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor iconColor = selected ? s.onSecondaryContainer() : s.onSurfaceVariant();
    const QColor labelColor = selected ? s.onSurface() : s.onSurfaceVariant();
    const auto variant = selected ? icons::Variant::filled : icons::Variant::outlined;

    QRectF pill;
    QRectF iconRect;
    QRectF labelRect;
    if (m_layout == Layout::inline_) {
        pill = QRectF(0, (height() - kInlineHeight) / 2.0, width(), kInlineHeight);
        iconRect = QRectF(16, pill.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
        labelRect = QRectF(iconRect.right() + 12, pill.top(), width() - iconRect.right() - 28, pill.height());
    } else {
        const double top = (height() - 64) / 2.0 + 4;
        pill = QRectF((width() - kPillWidth) / 2.0, top, kPillWidth, kPillHeight);
        iconRect
            = QRectF(pill.center().x() - kIconSize / 2.0, pill.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
        labelRect = QRectF(0, pill.bottom() + 4, width(), 20);
    }
    const double radius = pill.height() / 2;
    painter.setPen(Qt::NoPen);
    if (selected) {
        painter.setBrush(s.secondaryContainer());
        painter.drawRoundedRect(pill, radius, radius);
    }
    painter.setBrush(paint::stateLayer(s.onSurface(), underMouse(), isDown()));
    painter.drawRoundedRect(pill, radius, radius);
    icons::paint(painter, iconRect, m_iconName, iconColor, variant);

    QFont labelFont = font();
    // Stacked labels have little room (72 units per destination at 360): only inline ones
    // turn bold when selected.
    if (selected && m_layout == Layout::inline_)
        labelFont.setWeight(QFont::Bold);
    painter.setFont(labelFont);
    painter.setPen(labelColor);
    const Qt::Alignment align
        = m_layout == Layout::inline_ ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignTop | Qt::AlignHCenter;
    painter.drawText(labelRect, align,
                     QFontMetrics(labelFont).elidedText(text(), Qt::ElideRight, int(labelRect.width())));
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, pill, radius);
}

} // namespace mirvo
