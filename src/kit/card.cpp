/*
 * Paints a rounded rectangle in the theme colour of its role behind whatever layout it holds;
 * setColorRole repaints in the new colour.
 */
#include "card.h"

#include "look/theme.h"

#include <QPainter>

namespace mirvo {

Card::Card(QWidget *parent)
    : QFrame(parent)
{
    setContentsMargins(16, 16, 16, 16);
}

void Card::setColorRole(ColorRole role)
{
    m_role = role;
    update();
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::scheme().color(m_role));
    painter.drawRoundedRect(QRectF(rect()), metrics::kCardRadius, metrics::kCardRadius);
}

} // namespace mirvo
