/*
 * Lays out and paints one settings row as a button. Its texts sit in a vertical layout, and its
 * icons are painted over the margins. applyMargins reserves room on the left for the leading icon
 * and on the right for the trailing one, so wrapped labels never run under them. It runs again
 * after any change of icon, icon size or density. The size hints come from the layout, raised to a
 * minimum height, and the height depends on width because the labels wrap. applyColors gives the
 * title its colour from the tone, and runs again on each palette change.
 */
#include "settings_row.h"

#include "kit/paint_helpers.h"
#include "kit/painted_button.h"
#include "look/colors.h"
#include "look/icons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kSideMargin = 16;
constexpr int kIconGap = 16;
constexpr int kTrailingSize = 24;
constexpr int kTrailingGap = 8;
// The floor for every size hint: a row is never shorter than this, or than kDenseMinHeight when
// dense, even if its text needs less.
constexpr int kMinHeight = 56;
constexpr int kDenseMinHeight = 40;

QLabel *rowText(TextStyle style)
{
    auto *label = new QLabel;
    label->setFont(Theme::font(style));
    // Plain text, so a title or subtitle that contains tags is shown literally and never rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The row is the press target; its texts only show.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

SettingsRow::SettingsRow(const QString &iconName, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_title(rowText(TextStyle::bodyLarge))
    , m_subtitle(rowText(TextStyle::bodyMedium))
{
    setAccessibleName(title);
    setUpPaintedButton(*this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A fixed vertical policy with height-for-width makes the layout give the row the height
    // heightForWidth returns for its width, so the row grows when a subtitle wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_title->setText(title);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    // Hidden until setSubtitle gives it text, so a row without a subtitle takes up no space or
    // spacing for one.
    m_subtitle->hide();
    auto *texts = new QVBoxLayout(this);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    applyMargins();
    applyColors();
}

QString SettingsRow::title() const
{
    return m_title->text();
}

QString SettingsRow::subtitle() const
{
    return m_subtitle->text();
}

void SettingsRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    setAccessibleDescription(subtitle);
    updateGeometry();
}

void SettingsRow::setTone(Tone tone)
{
    m_tone = tone;
    applyColors();
    update();
}

QColor SettingsRow::iconColor() const
{
    const ColorScheme &scheme = Theme::scheme();
    switch (m_tone) {
    case Tone::plain:
        return scheme.onSurfaceVariant();
    case Tone::primary:
        return scheme.primary();
    case Tone::warning:
        return QColor::fromRgba(colors::kWarningOrange);
    case Tone::danger:
        return scheme.error();
    }
    // Reached only for a value outside the four enumerators; without it the function would end
    // without a return.
    return scheme.onSurfaceVariant();
}

void SettingsRow::setIconSize(int size)
{
    m_iconSize = size;
    applyMargins();
}

void SettingsRow::setTrailingIcon(const QString &iconName)
{
    m_trailingIcon = iconName;
    applyMargins();
    update();
}

void SettingsRow::setDense(bool dense)
{
    m_dense = dense;
    m_title->setFont(Theme::font(dense ? TextStyle::bodySmall : TextStyle::bodyLarge));
    m_subtitle->setFont(Theme::font(dense ? TextStyle::bodySmall : TextStyle::bodyMedium));
    applyMargins();
}

void SettingsRow::applyMargins()
{
    // With the default 24-pixel icon, left is 16 + 24 + 16 = 56; without an icon it is 16. A
    // trailing icon makes right 16 + 24 + 8 = 48.
    const int left = kSideMargin + (m_iconName.isEmpty() ? 0 : m_iconSize + kIconGap);
    const int right = kSideMargin + (m_trailingIcon.isEmpty() ? 0 : kTrailingSize + kTrailingGap);
    const int vertical = m_dense ? 4 : 8;
    layout()->setContentsMargins(left, vertical, right, vertical);
    updateGeometry();
}

void SettingsRow::applyColors()
{
    // The palette is set anew on every change of the theme, so the title follows it.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText,
                     m_tone == Tone::danger ? Theme::scheme().error() : Theme::scheme().onSurface());
    m_title->setPalette(palette);
}

QSize SettingsRow::sizeHint() const
{
    const QSize hint = layout()->sizeHint();
    // The layout's hint is raised to the floor: a short title whose layout asks for 30 pixels
    // still gets 56, or 40 when dense.
    return {hint.width(), qMax(hint.height(), m_dense ? kDenseMinHeight : kMinHeight)};
}

QSize SettingsRow::minimumSizeHint() const
{
    return {layout()->minimumSize().width(), m_dense ? kDenseMinHeight : kMinHeight};
}

int SettingsRow::heightForWidth(int width) const
{
    return qMax(layout()->totalHeightForWidth(width), m_dense ? kDenseMinHeight : kMinHeight);
}

void SettingsRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const QColor layer = paint::stateLayer(Theme::scheme().onSurface(), underMouse(), isDown());
    // A fully transparent layer, which stateLayer may return for a row that is neither hovered nor
    // pressed, is not painted at all.
    if (layer.alpha() > 0)
        painter.fillRect(area, layer);
    if (!m_iconName.isEmpty()) {
        // The icon is centred vertically at the side margin: a 56-high row with a 24-pixel icon
        // puts its top at 16.
        const QRectF icon(kSideMargin, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize);
        icons::paint(painter, icon, m_iconName, iconColor());
    }
    if (!m_trailingIcon.isEmpty()) {
        // The trailing icon is aligned to the right margin: a 300-wide row puts its left edge at
        // 300 - 16 - 24 = 260.
        const QRectF trailing(width() - kSideMargin - kTrailingSize, (height() - kTrailingSize) / 2.0, kTrailingSize,
                              kTrailingSize);
        icons::paint(painter, trailing, m_trailingIcon, Theme::scheme().onSurfaceVariant());
    }
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, area.adjusted(2, 2, -2, -2), 8);
}

void SettingsRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        // Up and Down are used here and not passed on; every other key goes to QAbstractButton's
        // own handling.
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void SettingsRow::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // applyColors changes only the title label's palette, so this does not set off another
    // PaletteChange on the row itself.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

} // namespace mirvo
