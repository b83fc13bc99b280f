/*
 * Draws one navigation destination as a checkable painted button in one of three layouts. Inline
 * puts the icon and label in a full-width 56-unit pill; iconOnly shows a 56 x 32 pill with the
 * label only as a tooltip; stacked puts the label under the pill. Selection fills the pill with
 * the secondary container colour and switches the icon to its filled variant. The hover and press
 * layer and the focus ring follow the same pill.
 */
#include "navigation_item.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace mirvo {

namespace {
constexpr int kIconSize = 24;
constexpr int kPillWidth = 56;
constexpr int kPillHeight = 32;
constexpr int kInlineHeight = 56;
constexpr int kStackedHeight = 64;
constexpr int kIconOnlyHeight = 48;

// Screen readers and automation activate a checkable button with its toggle action, which
// would only check it; a destination is chosen by activating it, whichever way.
class NavigationItemAccessible : public QAccessibleWidget {
public:
    explicit NavigationItemAccessible(NavigationItem *item)
        : QAccessibleWidget(item, QAccessible::Button)
    {
    }

    // The item reports itself as a checkable button whose checked state mirrors the widget's.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = item()->isChecked();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        // Without an accessible name, the label text serves as the name.
        if (kind == QAccessible::Name && item()->accessibleName().isEmpty())
            return item()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // Both actions call click() rather than toggling, so the group's idClicked fires and
        // destinationActivated is emitted, even for the current destination.
        if (actionName == toggleAction() || actionName == pressAction())
            item()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    NavigationItem *item() const { return static_cast<NavigationItem *>(widget()); }
};

QAccessibleInterface *navigationItemAccessibleFactory(const QString &className, QObject *object)
{
    // The match is on the exact class name, so only NavigationItem itself gets this interface.
    if (className == QLatin1String(NavigationItem::staticMetaObject.className()))
        return new NavigationItemAccessible(static_cast<NavigationItem *>(object));
    return nullptr;
}
} // namespace

NavigationItem::NavigationItem(const QString &iconName, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(navigationItemAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setUpPaintedButton(*this, {.text = label, .checkable = true});
    // The item starts stacked until the container's placeItem sets its own layout.
    setItemLayout(Layout::stacked);
}

void NavigationItem::setItemLayout(Layout layout)
{
    m_layout = layout;
    setFont(Theme::font(layout == Layout::inline_ ? TextStyle::labelLarge : TextStyle::labelMedium));
    setSizePolicy(layout == Layout::inline_ ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only icon-only items carry a tooltip, holding the label, since they draw no label.
    setToolTip(layout == Layout::iconOnly ? text() : QString());
    updateGeometry();
    update();
}

QSize NavigationItem::sizeHint() const
{
    switch (m_layout) {
    case Layout::inline_:
        // Example: a label 60 units wide asks for 24 + 48 + 60 = 132 x 56.
        return {kIconSize + 48 + fontMetrics().horizontalAdvance(text()), kInlineHeight};
    case Layout::iconOnly:
        return {kPillWidth + 8, kIconOnlyHeight};
    case Layout::stacked:
        break;
    }
    // Stacked items take the wider of the pill and the label, plus 8: a 40-unit label gives 64, a
    // 90-unit one gives 98.
    return {qMax(kPillWidth, fontMetrics().horizontalAdvance(text())) + 8, kStackedHeight};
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
        const double top
            = m_layout == Layout::iconOnly ? (height() - kPillHeight) / 2.0 : (height() - kStackedHeight) / 2.0 + 4;
        pill = QRectF((width() - kPillWidth) / 2.0, top, kPillWidth, kPillHeight);
        iconRect
            = QRectF(pill.center().x() - kIconSize / 2.0, pill.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
        labelRect = QRectF(0, pill.bottom() + 4, width(), 20);
    }
    // A radius of half the height gives the pill fully round ends.
    const double radius = pill.height() / 2;
    painter.setPen(Qt::NoPen);
    if (selected) {
        painter.setBrush(s.secondaryContainer());
        painter.drawRoundedRect(pill, radius, radius);
    }
    // The state layer is drawn whether or not the item is selected, over the container fill when
    // there is one.
    painter.setBrush(paint::stateLayer(s.onSurface(), underMouse(), isDown()));
    painter.drawRoundedRect(pill, radius, radius);
    icons::paint(painter, iconRect, m_iconName, iconColor, variant);

    if (m_layout != Layout::iconOnly)
        paintLabel(painter, labelRect, labelColor);
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, pill, radius);
}

void NavigationItem::paintLabel(QPainter &painter, const QRectF &labelRect, const QColor &color)
{
    const bool selected = isChecked();
    QFont labelFont = font();
    // Stacked labels have little room (72 units per destination at 360): only inline ones
    // turn bold when selected.
    if (selected && m_layout == Layout::inline_)
        labelFont.setWeight(QFont::Bold);
    painter.setFont(labelFont);
    painter.setPen(color);
    // Inline labels sit centred beside the icon; stacked ones hang centred under the pill.
    const Qt::Alignment align
        = m_layout == Layout::inline_ ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignTop | Qt::AlignHCenter;
    // The label is elided to the rectangle's width, so a long label ends in an ellipsis instead of
    // overflowing.
    painter.drawText(labelRect, align,
                     QFontMetrics(labelFont).elidedText(text(), Qt::ElideRight, int(labelRect.width())));
}

} // namespace mirvo
