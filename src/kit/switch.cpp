/*
 * A checkable button drawn as a rounded track with a sliding thumb, optionally preceded by a text
 * that turns the whole widget into one pressable row. A single value, m_position from 0 (off) to 1
 * (on), drives every part of the painting: the thumb's place and size and the blend of colours.
 * Each toggle runs a 150 ms QVariantAnimation from the current position to the new end, and each
 * animation step writes back into m_position and repaints. While the switch is hidden, a toggle
 * sets the position straight to its end instead.
 */
#include "switch.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QPainter>
#include <QVariantAnimation>

namespace mirvo {

namespace {
// The track is 52 by 32 units. Without a text the widget is the track plus 2 units on each side
// (56 by 36). With a text the row is 48 tall.
constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
constexpr int kRowHeight = 48;
} // namespace

Switch::Switch(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setUpPaintedButton(*this, {.text = text, .checkable = true, .textStyle = TextStyle::bodyLarge});
    // A switch with no text keeps its own width. With a text it stretches, so the track sits at
    // the far right and the text fills the rest.
    setSizePolicy(text.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slide->setDuration(150);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // Stopping first lets a toggle during a slide reverse from where the thumb is. For
        // example, switched off at 0.6, it slides from 0.6 to 0 rather than jumping.
        m_slide->stop();
        // A hidden switch snaps to its end value, so it is never shown halfway through a slide
        // that nobody saw start.
        if (!isVisible()) {
            m_position = on ? 1 : 0;
            return;
        }
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        m_slide->start();
    });
}

QSize Switch::sizeHint() const
{
    if (text().isEmpty())
        return {kTrackWidth + 4, kTrackHeight + 4};
    // The text's width, the 16-unit gap, the track and its 2-unit edge margin add up to the same
    // layout that paintEvent draws.
    return {fontMetrics().horizontalAdvance(text()) + 16 + kTrackWidth + 2, kRowHeight};
}

bool Switch::hitButton(const QPoint &pos) const
{
    // Presses anywhere in the widget count, the text included.
    return rect().contains(pos);
}

void Switch::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The track is pinned 2 units from the right edge and centred vertically.
    const QRectF track(width() - kTrackWidth - 2, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    if (!text().isEmpty()) {
        painter.setPen(enabled ? s.onSurface() : withAlpha(s.onSurface(), 0.38));
        // The text gets everything left of the track except a 16-unit gap, and is elided at the
        // right when it does not fit.
        const int textWidth = int(track.left()) - 16;
        painter.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textWidth));
    }

    const double t = m_position;
    // A channel-by-channel linear blend between the off and on colours. At t = 0.5 each channel is
    // halfway between the two.
    const auto mix = [t](const QColor &off, const QColor &on) {
        return QColor::fromRgbF(
            off.redF() + (on.redF() - off.redF()) * t, off.greenF() + (on.greenF() - off.greenF()) * t,
            off.blueF() + (on.blueF() - off.blueF()) * t, off.alphaF() + (on.alphaF() - off.alphaF()) * t);
    };
    QColor trackColor = mix(s.surfaceContainerHighest(), s.primary());
    QColor borderColor = mix(s.outline(), s.primary());
    QColor thumbColor = mix(s.outline(), s.onPrimary());
    // Disabled colours ignore t and depend only on the checked state.
    if (!enabled) {
        trackColor = withAlpha(isChecked() ? s.onSurface() : s.surfaceContainerHighest(), 0.12);
        borderColor = withAlpha(s.onSurface(), 0.12);
        thumbColor = isChecked() ? s.surface() : withAlpha(s.onSurface(), 0.38);
    }
    painter.setPen(QPen(borderColor, 2));
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), kTrackHeight / 2.0 - 1, kTrackHeight / 2.0 - 1);

    // The thumb grows from 16 to 24 units as it slides on, and to 28 while pressed.
    double diameter = 16 + 8 * t;
    if (isDown())
        diameter = 28;
    // The thumb centre moves from 16 units into the track (half the track height, the centre of
    // the left rounded end) to 36 units in, the centre of the right end.
    const double centerX = track.left() + 16 + (kTrackWidth - 32) * t;
    const QPointF center(centerX, track.center().y());
    // A halo of radius 20 marks hover or press, tinted primary when on.
    if (enabled && (underMouse() || isDown())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::stateLayer(isChecked() ? s.primary() : s.onSurface(), underMouse(), isDown()));
        painter.drawEllipse(center, 20, 20);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumbColor);
    painter.drawEllipse(center, diameter / 2, diameter / 2);
    // The check mark appears only once the thumb is past halfway.
    if (t > 0.5) {
        icons::paint(painter, QRectF(center.x() - 8, center.y() - 8, 16, 16), QStringLiteral("check"),
                     enabled ? s.onPrimaryContainer() : withAlpha(s.onSurface(), 0.38));
    }
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, track, kTrackHeight / 2.0);
}

} // namespace mirvo
