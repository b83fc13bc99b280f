/*
 * Paints a round icon-only button. The parts are a hover and press layer over a circle centred in
 * the widget, the icon in the same colour as that layer, and a focus ring when
 * paint::showsFocusRing allows it. Each setter stores its value and calls update(), so the change
 * appears at the next paint.
 */
#include "icon_button.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QPainter>

namespace mirvo {

IconButton::IconButton(const QString &iconName, const QString &toolTip, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    // The tooltip doubles as the accessible name, and setToolTipText keeps the two equal.
    setToolTipText(toolTip);
    setUpPaintedButton(*this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIconName(const QString &name)
{
    m_iconName = name;
    update();
}

void IconButton::setCheckedIconName(const QString &name)
{
    m_checkedIconName = name;
    update();
}

void IconButton::setColorRole(ColorRole role)
{
    m_role = role;
    update();
}

void IconButton::setIconSize(int size)
{
    m_iconSize = size;
    update();
}

void IconButton::setToolTipText(const QString &toolTip)
{
    setToolTip(toolTip);
    setAccessibleName(toolTip);
}

QSize IconButton::sizeHint() const
{
    return {40, 40};
}

void IconButton::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    // A disabled button uses onSurface at 38 % alpha for its content and, below, skips the state
    // layer.
    QColor content = isEnabled() ? s.color(m_role) : withAlpha(s.onSurface(), 0.38);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle takes the shorter side and is centred: a 60 x 40 widget gets a 40-unit circle
    // starting at x 10.
    const double side = qMin(width(), height());
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    if (isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::stateLayer(content, underMouse(), isDown()));
        painter.drawEllipse(circle);
    }
    // The checked icon applies only while checked and only if one was set; an empty checked name
    // falls back to m_iconName.
    const QString name = isChecked() && !m_checkedIconName.isEmpty() ? m_checkedIconName : m_iconName;
    // The icon square is centred on the circle: with a 40-unit circle and the default size of 24
    // it starts 8 units in.
    const QRectF iconRect(circle.center().x() - m_iconSize / 2.0, circle.center().y() - m_iconSize / 2.0, m_iconSize,
                          m_iconSize);
    icons::paint(painter, iconRect, name, content);
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, circle, side / 2);
}

} // namespace mirvo
