/*
 * Draws a named icon filling its fixed square, coloured by its scheme role as read at each paint.
 */
#include "icon_label.h"

#include "look/icons.h"

#include <QPainter>

namespace mirvo {

IconLabel::IconLabel(const QString &name, int size, ColorRole role, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_role(role)
{
    setFixedSize(size, size);
}

void IconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    icons::paint(painter, QRectF(rect()), m_name, Theme::scheme().color(m_role));
}

} // namespace mirvo
