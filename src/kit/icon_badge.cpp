/*
 * A fixed-size circle tinted with the icon's colour at low alpha, with the icon centred on it. The
 * static paint lets other widgets draw the same badge with their own painter, and paintEvent
 * applies it to the widget's whole rect.
 */
#include "icon_badge.h"

#include "look/icons.h"

#include <QPainter>

namespace mirvo {

IconBadge::IconBadge(const QString &iconName, const QColor &color, int diameter, int iconSize, QWidget *parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_color(color)
    , m_iconSize(iconSize)
{
    // The diameter fixes both sides. The icon size is kept separately and is not checked against
    // it.
    setFixedSize(diameter, diameter);
}

void IconBadge::setIcon(const QString &iconName, const QColor &color)
{
    m_iconName = iconName;
    m_color = color;
    update();
}

void IconBadge::paint(QPainter &painter, const QRectF &circle, const QString &iconName, const QColor &color,
                      int iconSize)
{
    // save and restore keep the antialiasing, pen and brush changes from leaking into a caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    // The fill alpha is 15% of the colour's own: an opaque colour gives 0.15 and a
    // half-transparent one 0.075. The icon itself is drawn at full colour.
    fill.setAlphaF(0.15 * color.alphaF());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    const QPointF center = circle.center();
    icons::paint(painter, QRectF(center.x() - iconSize / 2.0, center.y() - iconSize / 2.0, iconSize, iconSize),
                 iconName, color);
    painter.restore();
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_iconName, m_color, m_iconSize);
}

} // namespace mirvo
