/*
 * Computes the state-layer veil colour and decides when a focus ring shows. It also draws the
 * two-tone focus ring and the spinner arc. Each drawing helper saves and restores the painter, so
 * callers keep their own pen, brush and render hints.
 */
#include "paint_helpers.h"

#include "look/theme.h"

#include <QPainter>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace mirvo::paint {

QColor stateLayer(const QColor &content, bool hovered, bool pressed, bool focused)
{
    // Pressed or focused takes precedence over hovered, so a control that is both hovered and
    // pressed gets 10 %, not 8 %.
    if (pressed || focused)
        return withAlpha(content, 0.10);
    if (hovered)
        return withAlpha(content, 0.08);
    // Transparent, so drawing the layer when no state is active leaves the control unchanged.
    return Qt::transparent;
}

bool showsFocusRing(const QWidget *widget)
{
    // Qt sets WA_KeyboardFocusChange on the window when the user moves focus with the keyboard, so
    // focus gained by a click alone shows no ring.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void focusRing(QPainter &painter, const QRectF &rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Each 2-wide stroke is centred on a path inset by its own amount. Inset 1 covers 0 to 2 from
    // the edge and inset 3 covers 2 to 4, so the two bands touch without overlapping. The radius
    // shrinks by the same inset and is clamped at 0, keeping the paths concentric: radius 20 gives
    // 19 and 17.
    const auto ring = [&painter, &rect, radius](const QColor &color, double inset) {
        painter.setPen(QPen(color, 2));
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), qMax(0.0, radius - inset),
                                qMax(0.0, radius - inset));
    };
    ring(Theme::scheme().secondary(), 1);
    ring(Theme::scheme().surface(), 3);
    painter.restore();
}

void spinner(QPainter &painter, const QRectF &rect, double phase, const QColor &color, double strokeWidth)
{
    // The cosine wave goes 0, then 1, then back to 0 over one phase cycle. The span therefore runs
    // from 20° at phase 0 to 270° at 0.5 and back to 20° at 1.
    const double wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
    const double spanDegrees = 20 + 250 * wave;
    // The start turns two full circles per cycle from -90°, which is six o'clock in Qt's
    // counter-clockwise angles.
    const double startDegrees = -(phase * 720 + 90);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The inset of half the stroke keeps the pen inside rect. drawArc takes sixteenths of a
    // degree, and the negative span draws clockwise from the start.
    const double inset = strokeWidth / 2;
    painter.drawArc(rect.adjusted(inset, inset, -inset, -inset), qRound(startDegrees * 16), qRound(-spanDegrees * 16));
    painter.restore();
}

} // namespace mirvo::paint
