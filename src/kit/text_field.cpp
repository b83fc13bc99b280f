/*
 * An outlined text field that wraps a frameless, see-through QLineEdit child and paints everything
 * else itself: the outline, the floating label, the leading icon, the prefix and the supporting
 * line. An animated value, m_float from 0 to 1, moves the label from inside the box onto the
 * outline and fades in the prefix. updateFloat recomputes it whenever the text changes, the editor
 * gains or loses focus (seen through an event filter), or activation mode changes. layoutChildren
 * places the trailing buttons from the right edge and fits the editor between the icon and prefix
 * and those buttons; it runs on resize and whenever a part that takes space changes.
 */
#include "text_field.h"

#include "icon_button.h"
#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>

namespace mirvo {

namespace {
constexpr int kTopInset = 8; // room for the floating label above the outline
constexpr int kSupportingGap = 4;
constexpr int kSupportingHeight = 16;
constexpr int kIconSize = 24;
constexpr int kEdgePadding = 16;
constexpr int kFloatingLabelX = 12;
constexpr int kLabelGapPadding = 4;
constexpr int kTrailingPadding = 4;
constexpr int kFloatMs = 150;
// QLineEdit keeps this much space before its text; the editor starts that much earlier so
// that typed text lines up with the resting label and the prefix.
constexpr int kEditorInnerMargin = 2;
} // namespace

TextField::TextField(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_label(label)
    , m_floatAnimation(new QVariantAnimation(this))
{
    m_edit->setFrame(false);
    m_edit->setFont(Theme::font(TextStyle::bodyLarge));
    // The editor, not the field, holds focus, so assistive tools read the label from it.
    m_edit->setAccessibleName(label);
    // The field paints its own outline and label; the editor must stay see-through.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    // Focus changes and key presses go to the editor, so the field watches them in eventFilter.
    m_edit->installEventFilter(this);
    // Tabbing to the field, or calling setFocus on it, lands in the editor.
    setFocusProxy(m_edit);
    // Hover events make underMouse changes repaint the outline in its hover colour.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);

    m_floatAnimation->setDuration(kFloatMs);
    m_floatAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_floatAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_float = value.toDouble();
        layoutChildren();
        update();
    });
    // New text can float the label, show or hide the clear cross, and change the counter, so all
    // three are refreshed before the signal is passed on.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateFloat();
        updateTrailing();
        update();
        emit textChanged(text);
    });
    connect(m_edit, &QLineEdit::textEdited, this, &TextField::textEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &TextField::returnPressed);
    // The widget is not visible yet, so this snaps m_float without animating. With an empty label
    // it starts at 1.
    updateFloat();
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setText(const QString &text)
{
    m_edit->setText(text);
}

void TextField::setLabel(const QString &label)
{
    m_label = label;
    m_edit->setAccessibleName(label);
    update();
}

void TextField::setLeadingIcon(const QString &iconName)
{
    m_leadingIcon = iconName;
    layoutChildren();
    update();
}

void TextField::setPrefix(const QString &prefix)
{
    m_prefix = prefix;
    layoutChildren();
    update();
}

void TextField::setPasswordMode(bool hidden)
{
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // Only the first call that hides the input creates the eye button. Turning hiding off changes
    // only the echo mode.
    if (!hidden || m_eye)
        return;
    m_eye = addTrailingButton(QStringLiteral("visibility"), tr("Εμφάνιση κωδικού"));
    m_eye->setCheckable(true);
    m_eye->setCheckedIconName(QStringLiteral("visibility_off"));
    // The eye's checked state means "shown". It switches the echo mode and swaps the tooltip text.
    connect(m_eye, &IconButton::toggled, this, [this](bool shown) {
        m_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        m_eye->setToolTipText(shown ? tr("Απόκρυψη κωδικού") : tr("Εμφάνιση κωδικού"));
    });
}

void TextField::setClearable(bool clearable)
{
    // Nothing happens when the cross already matches the request, so two crosses can never exist.
    if (clearable == (m_clear != nullptr))
        return;
    if (clearable) {
        m_clear = addTrailingButton(QStringLiteral("close"), tr("Καθαρισμός"));
        connect(m_clear, &IconButton::clicked, this, [this] {
            m_edit->clear();
            m_edit->setFocus();
        });
    } else {
        // Removed from the list before deletion, so layoutChildren never reaches a deleted
        // pointer.
        m_trailing.removeOne(m_clear);
        delete m_clear;
        m_clear = nullptr;
    }
    updateTrailing();
}

IconButton *TextField::addTrailingButton(const QString &iconName, const QString &toolTip)
{
    // Buttons are laid out in the order they were added, the last one at the far right.
    auto *button = new IconButton(iconName, toolTip, this);
    m_trailing.append(button);
    button->show();
    updateTrailing();
    return button;
}

void TextField::removeTrailingButtons()
{
    // Later, not now: the caller may be one of these buttons' own click handlers.
    for (IconButton *button : std::as_const(m_trailing)) {
        button->hide();
        button->deleteLater();
    }
    // The list and both pointers are emptied at once, so layout and updateTrailing stop using the
    // buttons even while the objects wait for deletion.
    m_trailing.clear();
    m_eye = nullptr;
    m_clear = nullptr;
    layoutChildren();
}

void TextField::setMaxLength(int length)
{
    m_edit->setMaxLength(length);
    // A new limit can add or remove the counter, and with it the supporting line that sets the
    // height.
    updateGeometry();
    update();
}

void TextField::setErrorText(const QString &error)
{
    if (error == m_error)
        return;
    // Only gaining or losing the supporting line changes the height. Replacing one error with
    // another just repaints.
    const bool hadLine = hasSupportingLine();
    m_error = error;
    // The error becomes the editor's accessible description, so a screen reader announces it.
    m_edit->setAccessibleDescription(error);
    if (hadLine != hasSupportingLine())
        updateGeometry();
    update();
}

void TextField::setHelperText(const QString &helper)
{
    m_helper = helper;
    updateGeometry();
    update();
}

void TextField::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    // A read-only field hides the clear cross.
    updateTrailing();
}

void TextField::setValidator(const QValidator *validator)
{
    m_edit->setValidator(validator);
}

void TextField::setInputFont(const QFont &font)
{
    m_edit->setFont(font);
    // The font decides the box height and the editor's height, so both geometry and layout are
    // redone.
    updateGeometry();
    layoutChildren();
}

void TextField::setActivatable(bool activatable)
{
    m_activatable = activatable;
    // The editor becomes read-only and lets mouse presses through to the field, so mousePressEvent
    // can emit activated(). updateTrailing then hides the cross.
    m_edit->setReadOnly(activatable);
    m_edit->setAttribute(Qt::WA_TransparentForMouseEvents, activatable);
    setCursor(activatable ? Qt::PointingHandCursor : Qt::IBeamCursor);
    updateFloat();
    updateTrailing();
}

int TextField::boxHeight() const
{
    // The box is at least kFieldHeight tall and grows with the font: line height plus 12 units
    // above and 12 below.
    return qMax(metrics::kFieldHeight, m_edit->fontMetrics().height() + 24);
}

bool TextField::hasSupportingLine() const
{
    // 32767 is QLineEdit's default maxLength, so any smaller limit means a counter is shown.
    return !m_error.isEmpty() || !m_helper.isEmpty() || m_edit->maxLength() < 32767;
}

QSize TextField::sizeHint() const
{
    // With a supporting line the height is 8 + box + 4 + 16, that is, box plus 28.
    const int height = kTopInset + boxHeight() + (hasSupportingLine() ? kSupportingGap + kSupportingHeight : 0);
    return {240, height};
}

QSize TextField::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

bool TextField::labelShouldFloat() const
{
    // An empty label floats at once, so a prefix, which is drawn only once m_float exceeds 0.01,
    // shows even in an empty field.
    return m_edit->hasFocus() || !m_edit->text().isEmpty() || m_label.isEmpty();
}

void TextField::updateFloat()
{
    const double target = labelShouldFloat() ? 1.0 : 0.0;
    // Returns early only when already at the target and idle. Adding 1 to both values avoids
    // qFuzzyCompare's failure near zero. An animation heading elsewhere is restarted toward the
    // new target.
    if (qFuzzyCompare(m_float + 1, target + 1) && m_floatAnimation->state() != QAbstractAnimation::Running)
        return;
    // A hidden field snaps to the target instead of animating unseen.
    if (!isVisible()) {
        m_floatAnimation->stop();
        m_float = target;
        layoutChildren();
        return;
    }
    m_floatAnimation->stop();
    // Starting from the current value keeps a reversal in mid-animation smooth.
    m_floatAnimation->setStartValue(m_float);
    m_floatAnimation->setEndValue(target);
    m_floatAnimation->start();
}

void TextField::updateTrailing()
{
    if (m_clear)
        m_clear->setVisible(!m_edit->text().isEmpty() && !m_edit->isReadOnly());
    layoutChildren();
}

void TextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TextField::layoutChildren()
{
    const int box = boxHeight();
    int right = width() - kTrailingPadding;
    // Walking from the end puts the last-added button rightmost. Each visible button is a 40-unit
    // square centred in the box, and hidden ones take no space.
    for (auto it = m_trailing.rbegin(); it != m_trailing.rend(); ++it) {
        if ((*it)->isHidden())
            continue;
        right -= 40;
        (*it)->setGeometry(right, kTopInset + (box - 40) / 2, 40, 40);
    }
    // right has moved only if at least one button was placed.
    const bool anyTrailing = right < width() - kTrailingPadding;
    // With buttons, the text runs up to the leftmost one. Otherwise it stops 16 units from the
    // edge.
    const int textRight = anyTrailing ? right : width() - kEdgePadding;
    // With an icon, text starts at 12 (margin) + 24 (icon) + 16 (gap) = 52.
    const int textLeft = m_leadingIcon.isEmpty() ? kEdgePadding : 12 + kIconSize + 16;
    const int prefixWidth = m_prefix.isEmpty() ? 0 : m_edit->fontMetrics().horizontalAdvance(m_prefix);
    const int editHeight = m_edit->sizeHint().height();
    // For example, with no icon and a prefix 10 units wide, the editor starts at 16 + 10 − 2 = 24.
    const int editLeft = textLeft + prefixWidth - kEditorInnerMargin;
    // The width is clamped at zero for a field narrower than its fixed parts.
    m_edit->setGeometry(editLeft, kTopInset + (box - editHeight) / 2, qMax(0, textRight - editLeft), editHeight);
}

QString TextField::counterText() const
{
    if (m_edit->maxLength() >= 32767)
        return {};
    // For example, "5/20" for five characters of a 20-character limit.
    return QStringLiteral("%1/%2").arg(m_edit->text().length()).arg(m_edit->maxLength());
}

void TextField::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    const bool focused = m_edit->hasFocus();
    const bool hasError = !m_error.isEmpty();
    const bool enabled = isEnabled();
    const int box = boxHeight();
    const QRectF outline(0.5, kTopInset + 0.5, width() - 1.0, box - 1.0);

    // Later checks override earlier ones, so disabled beats error, error beats focus, and focus
    // beats hover.
    QColor outlineColor = underMouse() ? s.onSurface() : s.outline();
    QColor labelColor = s.onSurfaceVariant();
    if (focused) {
        outlineColor = s.primary();
        labelColor = s.primary();
    }
    if (hasError) {
        outlineColor = s.error();
        labelColor = s.error();
    }
    if (!enabled) {
        outlineColor = withAlpha(s.onSurface(), 0.12);
        labelColor = withAlpha(s.onSurface(), 0.38);
    }
    const double outlineWidth = focused && enabled ? 2.0 : 1.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The label moves from the text's place (body large) to the outline (body small).
    const QFont restFont = m_edit->font();
    const QFont floatFont = Theme::font(TextStyle::bodySmall);
    const int textLeft = m_leadingIcon.isEmpty() ? kEdgePadding : 12 + kIconSize + 16;
    // The resting size follows the editor font's pixel size, capped at 16. A font sized in points
    // reports no pixel size and is treated as 16.
    const double restSize = qMin<double>(restFont.pixelSize() > 0 ? restFont.pixelSize() : 16, 16);
    const double floatSize = floatFont.pixelSize();
    QFont labelFont = floatFont;
    // Linear between the two sizes. For example, resting 16 and floating 12 give 14 at m_float
    // 0.5. The result is kept at 1 or more.
    labelFont.setPixelSize(qMax(1, qRound(restSize + (floatSize - restSize) * m_float)));
    const QFontMetricsF labelMetrics(labelFont);
    const double labelWidth = labelMetrics.horizontalAdvance(m_label);
    // The label slides from textLeft to x = 12, and its centre from the box's middle to kTopInset,
    // the outline's top edge.
    const double labelX = textLeft + (kFloatingLabelX - textLeft) * m_float;
    const double restCenter = kTopInset + box / 2.0;
    const double labelCenter = restCenter + (kTopInset - restCenter) * m_float;
    const QRectF labelRect(labelX, labelCenter - labelMetrics.height() / 2, labelWidth, labelMetrics.height());

    painter.save();
    // While floating, a strip behind the label (4 units of padding on each side, 11 rows tall) is
    // cut out of the clip, so the outline breaks around the label.
    if (!m_label.isEmpty() && m_float > 0.01) {
        QRegion clip(rect());
        const QRectF gap(labelX - kLabelGapPadding, 0, labelWidth + 2 * kLabelGapPadding, kTopInset + 3);
        clip -= gap.toAlignedRect();
        painter.setClipRegion(clip);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outlineColor, outlineWidth));
    // Keeps the stroke inside the same bounds at either width: an inset of 0 for a 1-unit pen and
    // 0.5 for a 2-unit pen.
    const double inset = outlineWidth / 2 - 0.5;
    painter.drawRoundedRect(outline.adjusted(inset, inset, -inset, -inset), metrics::kFieldRadius,
                            metrics::kFieldRadius);
    painter.restore();

    if (!m_leadingIcon.isEmpty()) {
        icons::paint(painter, QRectF(12, kTopInset + (box - kIconSize) / 2.0, kIconSize, kIconSize), m_leadingIcon,
                     enabled ? s.onSurfaceVariant() : withAlpha(s.onSurface(), 0.38));
    }
    // The prefix fades in with m_float and fills the space between textLeft and the editor's
    // start.
    if (!m_prefix.isEmpty() && m_float > 0.01) {
        painter.setFont(m_edit->font());
        painter.setPen(withAlpha(s.onSurfaceVariant(), m_float));
        const QRect editRect = m_edit->geometry();
        painter.drawText(
            QRectF(textLeft, editRect.top(), editRect.left() + kEditorInnerMargin - textLeft, editRect.height()),
            Qt::AlignVCenter | Qt::AlignLeft, m_prefix);
    }
    if (!m_label.isEmpty()) {
        painter.setFont(labelFont);
        painter.setPen(labelColor);
        painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

    if (hasSupportingLine()) {
        painter.setFont(Theme::font(TextStyle::bodySmall));
        const QRectF line(kEdgePadding, kTopInset + box + kSupportingGap, width() - 2 * kEdgePadding,
                          kSupportingHeight);
        const QString counter = counterText();
        // The counter's width plus a 16-unit gap is reserved at the right, and the helper or error
        // text is elided into the rest.
        const double counterWidth = counter.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(counter) + 16;
        // An error replaces the helper text.
        const QString supporting = hasError ? m_error : m_helper;
        painter.setPen(hasError ? s.error() : s.onSurfaceVariant());
        painter.drawText(
            line.adjusted(0, 0, -counterWidth, 0), Qt::AlignLeft | Qt::AlignTop,
            painter.fontMetrics().elidedText(supporting, Qt::ElideRight, qRound(line.width() - counterWidth)));
        if (!counter.isEmpty()) {
            painter.setPen(s.onSurfaceVariant());
            painter.drawText(line, Qt::AlignRight | Qt::AlignTop, counter);
        }
    }
}

void TextField::mousePressEvent(QMouseEvent *event)
{
    // A click anywhere focuses the editor, which floats the label through the focus filter.
    m_edit->setFocus(Qt::MouseFocusReason);
    if (m_activatable)
        emit activated();
    QWidget::mousePressEvent(event);
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            updateFloat();
            update();
            break;
        case QEvent::KeyPress:
            if (m_activatable) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                // In activation mode these keys are consumed, so the editor never sees them and
                // returnPressed is not emitted for them.
                if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                    emit activated();
                    return true;
                }
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mirvo
