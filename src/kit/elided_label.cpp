/*
 * A QLabel that draws its text itself, cut with an ellipsis at the widget's width.
 */
#include "elided_label.h"

#include <QPainter>

namespace mirvo {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // The Ignored horizontal policy lets layouts make it narrower than its text; paintEvent then
    // elides to whatever width it gets.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

} // namespace mirvo
