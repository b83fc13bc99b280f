/*
 * Paints a checkable chip in one of three forms: a swatch when a valid colour was set, an
 * icon-only square when the text is empty, or else an outlined or filled label with a leading icon
 * or check mark. The two factories build the first two forms through the text constructor with
 * empty text, so sizeHint and paintEvent take the icon path. Toggling asks the layout again,
 * because a selected label chip reserves the leading slot.
 */
#include "choice_chip.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QPainter>

namespace mirvo {

namespace {
constexpr int kHeight = 32;
constexpr int kIconOnlySide = 40;
constexpr int kIconSize = 18;
constexpr int kRadius = 8;
} // namespace

ChoiceChip::ChoiceChip(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setUpPaintedButton(*this, {.text = text, .checkable = true, .textStyle = TextStyle::labelLarge});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A selected text chip gains its check mark, so it grows.
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

ChoiceChip *ChoiceChip::iconOnly(const QString &iconName, const QString &toolTip, QWidget *parent)
{
    // Empty text is what marks the chip as icon-only for sizing and painting.
    auto *chip = new ChoiceChip(QString(), parent);
    chip->m_iconName = iconName;
    chip->setToolTip(toolTip);
    chip->setAccessibleName(toolTip);
    return chip;
}

ChoiceChip *ChoiceChip::swatch(const QColor &color, const QString &toolTip, QWidget *parent)
{
    // A swatch is an icon-only chip with no icon; the valid colour diverts painting to
    // paintSwatch.
    ChoiceChip *chip = iconOnly(QString(), toolTip, parent);
    chip->m_swatch = color;
    return chip;
}

void ChoiceChip::setIconName(const QString &name)
{
    m_iconName = name;
    updateGeometry();
    update();
}

QSize ChoiceChip::sizeHint() const
{
    if (text().isEmpty())
        return {kIconOnlySide, kIconOnlySide};
    const bool leading = isChecked() || !m_iconName.isEmpty();
    // For example, 60 units of text give 60 + 50 = 110 when checked or iconed, and 60 + 32 = 92
    // otherwise.
    return {fontMetrics().horizontalAdvance(text()) + (leading ? 8 + kIconSize + 8 + 16 : 32), kHeight};
}

void ChoiceChip::paintSwatch(QPainter &painter)
{
    // The swatch is inset 6 units so the 2-unit inset selection ring stays clear of it.
    const QRectF circle = QRectF(rect()).adjusted(6, 6, -6, -6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_swatch);
    painter.drawEllipse(circle);
    if (isChecked()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::scheme().onSurface(), 2.5));
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, QRectF(rect()), height() / 2.0);
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_swatch.isValid()) {
        paintSwatch(painter);
        return;
    }
    const ColorScheme &s = Theme::scheme();
    const bool selected = isChecked();
    const bool enabled = isEnabled();
    QColor content = selected ? s.onSecondaryContainer() : s.onSurfaceVariant();
    if (!enabled)
        content = withAlpha(s.onSurface(), 0.38);

    // Label chips are drawn 32 units high, centred in a taller widget; icon-only chips use the
    // full height.
    const double chipHeight = text().isEmpty() ? height() : kHeight;
    const QRectF box = QRectF(0, (height() - chipHeight) / 2, width(), chipHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? s.secondaryContainer() : withAlpha(s.onSurface(), 0.12));
    } else {
        painter.setPen(QPen(enabled ? s.outlineVariant() : withAlpha(s.onSurface(), 0.12), 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, kRadius, kRadius);
    if (enabled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::stateLayer(content, underMouse(), isDown()));
        painter.drawRoundedRect(box, kRadius, kRadius);
    }

    if (text().isEmpty()) {
        icons::paint(painter, QRectF(box.center().x() - 12, box.center().y() - 12, 24, 24), m_iconName,
                     selected ? s.onSecondaryContainer() : content);
    } else {
        double x = 16;
        // Selection swaps any icon for the check mark, and a leading icon pulls the start in from
        // 16 to 8.
        const QString leading = selected ? QStringLiteral("check") : m_iconName;
        if (!leading.isEmpty()) {
            x = 8;
            icons::paint(painter, QRectF(x, box.center().y() - kIconSize / 2.0, kIconSize, kIconSize), leading,
                         selected ? s.onSecondaryContainer() : s.primary());
            x += kIconSize + 8;
        }
        painter.setPen(content);
        painter.drawText(QRectF(x, box.top(), width() - x, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, box, kRadius);
}

} // namespace mirvo
