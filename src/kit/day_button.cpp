/*
 * Paints one checkable cell of the date picker as a rounded pill. It is filled with the primary
 * colour when checked, outlined in primary for today, and faded when disabled. A hover and press
 * state layer and a focus ring go on top.
 */
#include "day_button.h"

#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QPainter>

namespace mirvo {

DayButton::DayButton(const QString &text, const QString &accessibleName, bool isToday, QWidget *parent)
    : QAbstractButton(parent)
    , m_today(isToday)
{
    setUpPaintedButton(*this, {.text = text, .checkable = true, .textStyle = TextStyle::bodyLarge});
    setAccessibleName(accessibleName);
}

QSize DayButton::sizeHint() const
{
    // At least 40 wide, and wider once the text's advance plus 24 units of padding exceeds 40; the
    // height is always 40.
    return {qMax(40, fontMetrics().horizontalAdvance(text()) + 24), 40};
}

void DayButton::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape is centred and never taller than 40 or wider than the size hint's width, so a
    // stretched grid cell still shows a circle (radius h/2 with w equal to h) instead of a wide
    // bar.
    const double h = qMin(height(), 40);
    const double w = qMin<double>(width(), qMax<double>(h, fontMetrics().horizontalAdvance(text()) + 24));
    const QRectF shape((width() - w) / 2, (height() - h) / 2, w, h);
    const double radius = h / 2;
    QColor content = s.onSurface();
    // The branches give disabled, then checked, then today precedence: a selected today is filled,
    // not ringed, and a disabled day gets neither fill nor state layer.
    if (!isEnabled()) {
        content = withAlpha(s.onSurface(), 0.38);
    } else if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.primary());
        painter.drawRoundedRect(shape, radius, radius);
        content = s.onPrimary();
    } else if (m_today) {
        painter.setPen(QPen(s.primary(), 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half a unit so the 1-unit pen lies wholly inside the shape instead of
        // straddling its edge.
        painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        content = s.primary();
    }
    if (isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::stateLayer(content, underMouse(), isDown()));
        painter.drawRoundedRect(shape, radius, radius);
    }
    painter.setPen(content);
    painter.drawText(shape, Qt::AlignCenter, text());
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, shape, radius);
}

} // namespace mirvo
