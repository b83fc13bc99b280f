/*
 * Paints a pill-shaped push button in four variants, choosing container and content colours from
 * the theme by variant, destructive flag and state, then placing an optional leading icon or
 * progress ring and possibly elided text inside the padding. Setters store their state and
 * repaint, and those that change size call updateGeometry so layouts ask sizeHint again. setBusy
 * disables the button and runs the spinner animation whose current value paintEvent reads for the
 * ring.
 */
#include "button.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"
#include "progress_ring.h"

#include <QPainter>
#include <QVariantAnimation>

namespace mirvo {

namespace {
// The leading slot takes kIconSize + kIconGap = 26 units of width.
constexpr int kIconSize = 18;
constexpr int kIconGap = 8;
// Padding on each side; text buttons use the narrower kTextPadding.
constexpr int kHorizontalPadding = 24;
constexpr int kTextPadding = 12;
} // namespace

Button::Button(const QString &text, Variant variant, QWidget *parent)
    : QAbstractButton(parent)
    , m_variant(variant)
    , m_spinner(createSpinnerAnimation(this))
{
    setUpPaintedButton(*this, {.text = text, .textStyle = TextStyle::labelLarge});
    updateSizePolicy();
}

void Button::setVariant(Variant variant)
{
    m_variant = variant;
    updateSizePolicy();
    update();
}

void Button::setIconName(const QString &name)
{
    m_iconName = name;
    updateGeometry();
    update();
}

void Button::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

void Button::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    updateSizePolicy();
}

void Button::setBusy(bool busy)
{
    // A repeated value returns early, so the spinner is not restarted.
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Disabling is what blocks clicks; paintEvent still colours a busy button as enabled.
    setEnabled(!busy);
    if (busy)
        m_spinner->start();
    else
        m_spinner->stop();
    updateGeometry();
    update();
}

void Button::updateSizePolicy()
{
    // A text button never expands, even with full width set.
    const bool spans = m_fullWidth && m_variant != Variant::text;
    setSizePolicy(spans ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QSize Button::sizeHint() const
{
    const bool hasLeading = m_busy || !m_iconName.isEmpty();
    const int padding = m_variant == Variant::text ? kTextPadding : kHorizontalPadding;
    // For example, a filled button with an icon and 100 units of text asks for 100 + 48 + 26 =
    // 174.
    const int width = fontMetrics().horizontalAdvance(text()) + 2 * padding + (hasLeading ? kIconSize + kIconGap : 0);
    const int height = m_variant == Variant::text ? metrics::kTextButtonHeight : metrics::kButtonHeight;
    return {width, height};
}

// Narrow windows may squeeze a button below its text's width; the text then ends in an
// ellipsis instead of pushing the layout wider than the window.
QSize Button::minimumSizeHint() const
{
    // The cap of 88 applies only to wide buttons: a hint of 174 gives a minimum of 88, one of 60
    // stays 60.
    return {qMin(sizeHint().width(), 88), sizeHint().height()};
}

void Button::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    // A busy button is disabled but keeps its normal colours.
    const bool enabled = isEnabled() || m_busy;
    QColor container = Qt::transparent;
    QColor content = m_destructive ? s.error() : s.primary();
    switch (m_variant) {
    case Variant::filled:
        container = m_destructive ? s.error() : s.primary();
        content = m_destructive ? s.onError() : s.onPrimary();
        break;
    case Variant::tonal:
        container = m_destructive ? s.errorContainer() : s.secondaryContainer();
        content = m_destructive ? s.onErrorContainer() : s.onSecondaryContainer();
        break;
    case Variant::outlined:
    case Variant::text:
        break;
    }
    if (!enabled) {
        content = withAlpha(s.onSurface(), 0.38);
        // Only filled and tonal containers get the faint disabled fill; outlined and text stay
        // transparent.
        if (container.alpha() > 0)
            container = withAlpha(s.onSurface(), 0.12);
    } else if (m_busy && container.alpha() > 0) {
        // Busy keeps its colours faintly, so the ring reads as progress and not as disabled.
        container = withAlpha(container, 0.7);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the antialiased edge inside the widget; a radius of half the
    // height makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(container);
    painter.drawRoundedRect(box, radius, radius);
    if (m_variant == Variant::outlined) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(enabled ? s.outline() : withAlpha(s.onSurface(), 0.12), 1));
        painter.drawRoundedRect(box, radius, radius);
    }
    // No hover or press layer while busy or disabled.
    if (enabled && !m_busy) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::stateLayer(content, underMouse(), isDown()));
        painter.drawRoundedRect(box, radius, radius);
    }

    const bool hasLeading = m_busy || !m_iconName.isEmpty();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int contentWidth = textWidth + (hasLeading ? kIconSize + kIconGap : 0);
    const int padding = m_variant == Variant::text ? kTextPadding : kHorizontalPadding;
    const int available = width() - 2 * padding;
    // Centres the content: width 200, padding 24 and content 126 leave 152, so x = 24 + 13 = 37.
    // Content wider than the space starts at the padding.
    double x = padding + qMax(0, available - contentWidth) / 2.0;
    if (hasLeading) {
        const QRectF iconRect(x, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
        if (m_busy)
            paint::spinner(painter, iconRect, m_spinner->currentValue().toDouble(), content, 2);
        else
            icons::paint(painter, iconRect, m_iconName, content);
        x += kIconSize + kIconGap;
    }
    painter.setPen(content);
    const int textSpace = width() - qRound(x) - padding;
    // Text is elided only when it overflows what is left after the icon and the right padding.
    const QString shown = textWidth <= textSpace ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, textSpace);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);

    if (paint::showsFocusRing(this))
        paint::focusRing(painter, box, radius);
}

} // namespace mirvo
