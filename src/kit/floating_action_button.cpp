/*
 * A floating button that is a child of its host. It watches the host's resize and layout-request
 * events to move back to the bottom-right corner and raise itself above its siblings. The widget
 * is 4 units wider and 6 taller than the painted button, which leaves room for the shadow; place()
 * offsets by the same padding.
 */
#include "floating_action_button.h"

#include "look/icons.h"
#include "look/theme.h"
#include "paint_helpers.h"
#include "painted_button.h"

#include <QEvent>
#include <QPainter>

namespace mirvo {

namespace {
constexpr int kSize = 56;
constexpr int kRadius = 16;
constexpr int kMargin = 16;
constexpr int kIconSize = 24;
constexpr int kExtendedPadding = 16;
constexpr int kExtendedGap = 12;
constexpr int kExtendedEnd = 20;
} // namespace

FloatingActionButton::FloatingActionButton(const QString &iconName, const QString &toolTip, QWidget *host,
                                           const QString &label)
    : QAbstractButton(host)
    , m_iconName(iconName)
{
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setUpPaintedButton(*this, {.text = label, .textStyle = TextStyle::labelLarge});
    // Sized and placed once here; after that the event filter keeps it in place.
    resize(sizeHint());
    host->installEventFilter(this);
    place();
    raise();
}

QSize FloatingActionButton::sizeHint() const
{
    // The painted button starts at (2, 1) and its shadow reaches 3.5 units below it, so the
    // padding keeps the shadow inside the widget.
    return {buttonWidth() + 4, kSize + 6};
}

int FloatingActionButton::buttonWidth() const
{
    if (text().isEmpty())
        return kSize;
    // Extended width is 16 + 24 + 12 + label advance + 20; a label 60 units wide gives 132.
    return kExtendedPadding + kIconSize + kExtendedGap + fontMetrics().horizontalAdvance(text()) + kExtendedEnd;
}

bool FloatingActionButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        place();
        raise();
    }
    return QAbstractButton::eventFilter(watched, event);
}

void FloatingActionButton::place()
{
    const QWidget *host = parentWidget();
    // The inset is read only when the host is a top-level window; a missing property converts to
    // 0.
    const int inset = host->isWindow() ? host->property("mirvoBottomInset").toInt() : 0;
    // The +2 cancels the left and right padding, so the visible button ends exactly 16 units from
    // the host's right edge; vertically its bottom lands 17 units above the bottom edge or the
    // inset.
    move(host->width() - width() - kMargin + 2, host->height() - height() - kMargin - inset + 4);
}

void FloatingActionButton::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button(2, 1, buttonWidth(), kSize);
    // A soft shadow: the one raised control of a screen.
    painter.setPen(Qt::NoPen);
    // Four translucent copies shifted down 0.75 to 3 units overlap into a shadow that darkens
    // toward the button.
    for (int offset = 1; offset <= 4; ++offset) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(button.translated(0, offset * 0.75).adjusted(-0.5, 0, 0.5, 0.5), kRadius, kRadius);
    }
    painter.setBrush(s.primaryContainer());
    painter.drawRoundedRect(button, kRadius, kRadius);
    painter.setBrush(paint::stateLayer(s.onPrimaryContainer(), underMouse(), isDown()));
    painter.drawRoundedRect(button, kRadius, kRadius);
    // The icon is centred when there is no label; otherwise it sits 16 units in, and the label
    // starts 52 units from the button's left (16 + 24 + 12).
    const double iconLeft = text().isEmpty() ? button.center().x() - kIconSize / 2.0 : button.left() + kExtendedPadding;
    icons::paint(painter, QRectF(iconLeft, button.center().y() - kIconSize / 2.0, kIconSize, kIconSize), m_iconName,
                 s.onPrimaryContainer());
    if (!text().isEmpty()) {
        painter.setPen(s.onPrimaryContainer());
        painter.setFont(font());
        painter.drawText(button.adjusted(iconLeft + kIconSize + kExtendedGap - button.left(), 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (paint::showsFocusRing(this))
        paint::focusRing(painter, button, kRadius);
}

} // namespace mirvo
