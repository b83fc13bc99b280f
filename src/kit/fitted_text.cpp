/*
 * A label that scales its font down at paint time so the whole text fits the width, at a fixed
 * height.
 */
#include "fitted_text.h"

#include <QPainter>

namespace mirvo {

FittedText::FittedText(const QFont &font, QWidget *parent)
    : QLabel(parent)
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height is fixed to the unshrunk font's line height, so shrinking never changes the
    // layout.
    setFixedHeight(fontMetrics().height());
}

void FittedText::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

void FittedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont shrunk = font();
    const double natural = QFontMetricsF(shrunk).horizontalAdvance(text());
    // Scales the pixel size by width over natural advance: size 24 with text 300 wide in 200 units
    // gives 16. The natural > 0 test avoids dividing by zero, and the size never drops below 1.
    if (natural > width() && natural > 0)
        shrunk.setPixelSize(qMax(1, int(shrunk.pixelSize() * width() / natural)));
    painter.setFont(shrunk);
    // Without a colour set, the palette's WindowText colour is used.
    painter.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace mirvo
