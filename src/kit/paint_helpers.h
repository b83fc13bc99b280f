#pragma once

#include "color/alpha.h"

#include <QColor>

class QPainter;
class QRectF;
class QWidget;

// Painting rules that every custom-drawn control of the kit shares.
namespace mirvo::paint {

// The state layer: a veil of the content colour over a control, 8 % when hovered, 10 % when
// pressed or focused, so that every control answers the pointer in the same way.
QColor stateLayer(const QColor &content, bool hovered, bool pressed, bool focused = false);

// Whether the widget shows the focus ring: only when it has focus and the focus came from the
// keyboard, so that a click does not leave a ring behind.
bool showsFocusRing(const QWidget *widget);

// The keyboard focus ring: 2 units of the secondary colour along the inside edge of the
// control's shape (rect with its corner radius), then 2 units of the surface colour, so that it
// stands out on filled and on transparent controls alike. Inside, because a widget's painting is
// clipped to its own rectangle.
void focusRing(QPainter &painter, const QRectF &rect, double radius);

// The indeterminate circular progress indicator: an arc that grows, shrinks and turns with
// the phase (0 to 1, one cycle).
void spinner(QPainter &painter, const QRectF &rect, double phase, const QColor &color, double strokeWidth);

} // namespace mirvo::paint
