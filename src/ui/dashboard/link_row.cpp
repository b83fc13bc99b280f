/*
 * Paints a clickable list row by hand: a state layer, an icon, a title with an optional subtitle
 * beneath it, and an amount at the right edge. The content is fixed at construction, and the row's
 * accessible name joins the title, subtitle and amount. Up and Down move focus to the neighbouring
 * row only when it has the same parent, and Enter or Return clicks the row.
 */
#include "link_row.h"

#include "kit/paint_helpers.h"
#include "kit/painted_button.h"
#include "look/icons.h"
#include "look/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace mirvo {

namespace {

constexpr int kHeight = 56;
// A row with no subtitle is 48 high rather than 56.
constexpr int kSingleLineHeight = 48;
constexpr int kIconSize = 22;
constexpr int kPadding = 12;
constexpr int kRadius = 10;

// The amount always uses bodyMedium; bold changes only the weight.
QFont amountFont(bool bold)
{
    QFont font = Theme::font(TextStyle::bodyMedium);
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace

LinkRow::LinkRow(Content content, QWidget *parent)
    : QAbstractButton(parent)
    , m_content(std::move(content))
{
    setUpPaintedButton(*this);
    // An empty subtitle is skipped, so a screen reader hears "title, amount" with no blank part
    // between.
    QStringList spoken{m_content.title};
    if (!m_content.subtitle.isEmpty())
        spoken.append(m_content.subtitle);
    spoken.append(m_content.amount);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    // Fixed vertically, so the row keeps the height its sizeHint gives while stretching across.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LinkRow::sizeHint() const
{
    return {240, m_content.subtitle.isEmpty() ? kSingleLineHeight : kHeight};
}

void LinkRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The neighbour is whatever the focus chain puts next; if it is not a LinkRow with the
        // same parent, the key is consumed and focus stays on this row.
        QWidget *next = event->key() == Qt::Key_Down ? nextInFocusChain() : previousInFocusChain();
        if (qobject_cast<LinkRow *>(next) && next->parentWidget() == parentWidget())
            next->setFocus(event->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void LinkRow::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the antialiased edges of the rounded rectangle and the focus ring
    // fall on whole pixels.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::stateLayer(s.onSurface(), underMouse(), isDown()));
    painter.drawRoundedRect(area, kRadius, kRadius);

    const double middle = height() / 2.0;
    icons::paint(painter, QRectF(kPadding, middle - kIconSize / 2.0, kIconSize, kIconSize), m_content.icon,
                 s.onSurfaceVariant());

    const QFont amount = amountFont(m_content.amountBold);
    const int amountWidth = QFontMetrics(amount).horizontalAdvance(m_content.amount);
    const int textLeft = kPadding + kIconSize + 14;
    // The text leaves room for the amount and the padding: a 300 wide row with an amount 60 wide
    // gives 300 - 48 - 60 - 24 = 168, since textLeft is 12 + 22 + 14 = 48.
    const int textWidth = width() - textLeft - amountWidth - 2 * kPadding;

    const QFont title = Theme::font(TextStyle::bodyLarge);
    const QFontMetrics titleMetrics(title);
    painter.setFont(title);
    painter.setPen(s.onSurface());
    if (m_content.subtitle.isEmpty()) {
        painter.drawText(QRectF(textLeft, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         titleMetrics.elidedText(m_content.title, Qt::ElideRight, textWidth));
    } else {
        const QFont sub = Theme::font(TextStyle::bodySmall);
        const QFontMetrics subMetrics(sub);
        // The title and subtitle are centred together as one block around the middle.
        const double top = middle - (titleMetrics.height() + subMetrics.height()) / 2.0;
        painter.drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_content.title, Qt::ElideRight, textWidth));
        painter.setFont(sub);
        painter.setPen(s.onSurfaceVariant());
        painter.drawText(QRectF(textLeft, top + titleMetrics.height(), textWidth, subMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         subMetrics.elidedText(m_content.subtitle, Qt::ElideRight, textWidth));
    }

    painter.setFont(amount);
    painter.setPen(m_content.amountColor.value_or(s.onSurface()));
    // The amount is right-aligned against the padding and is never elided; the title and subtitle
    // give way to it instead.
    painter.drawText(QRectF(0, 0, width() - kPadding, height()), Qt::AlignVCenter | Qt::AlignRight, m_content.amount);

    // The focus ring is drawn last, so it lies over the background and the text.
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, area, kRadius);
}

} // namespace mirvo
