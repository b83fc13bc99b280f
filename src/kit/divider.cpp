/*
 * A 1-unit line filled with the theme's outline-variant colour; the orientation fixes one
 * dimension at 1 and lets the other expand.
 */
#include "divider.h"

#include "look/theme.h"

#include <QPainter>

namespace mirvo {

Divider::Divider(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Filling the whole rect works because the constructor already fixed the thickness at 1.
    painter.fillRect(rect(), Theme::scheme().outlineVariant());
}

} // namespace mirvo
