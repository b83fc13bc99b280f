/*
 * Shows a transient notice as a direct child of the top-level window. show() deletes any earlier
 * bar of that window, then creates, raises and announces the new one. The constructor filters the
 * window's events, so that place() runs again on every resize, and starts a single-shot timer that
 * deletes the bar after kDisplayMs.
 */
#include "message_bar.h"

#include "look/theme.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace mirvo {

namespace {
constexpr int kMargin = 16;
constexpr int kMaxWidth = 600;
} // namespace

MessageBar *MessageBar::show(QWidget *context, const QString &text, Kind kind)
{
    QWidget *window = context->window();
    // Only direct children are searched, which is where show() puts every bar.
    for (MessageBar *previous : window->findChildren<MessageBar *>(QString(), Qt::FindDirectChildrenOnly))
        previous->deleteLater();
    auto *bar = new MessageBar(window, text, kind);
    // The static show(...) hides the inherited no-argument overload, so QWidget's has to be named
    // explicitly.
    bar->QWidget::show();
    bar->raise();
    // The alert on the label lets screen readers announce the text without the bar taking focus.
    QAccessibleEvent alert(bar->m_label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return bar;
}

MessageBar::MessageBar(QWidget *window, const QString &text, Kind kind)
    : QWidget(window)
    , m_kind(kind)
    , m_label(new QLabel(text, this))
    , m_timer(new QTimer(this))
{
    const ColorScheme &s = Theme::scheme();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(17, 14, 17, 17);
    m_label->setWordWrap(true);
    m_label->setFont(Theme::font(TextStyle::bodyMedium));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, kind == Kind::error ? s.onError() : s.inverseOnSurface());
    m_label->setPalette(palette);
    layout->addWidget(m_label);
    window->installEventFilter(this);
    m_timer->setSingleShot(true);
    m_timer->start(kDisplayMs);
    connect(m_timer, &QTimer::timeout, this, &QObject::deleteLater);
    place();
}

QString MessageBar::text() const
{
    return m_label->text();
}

void MessageBar::place()
{
    QWidget *window = parentWidget();
    // Without the property toInt() yields 0, and the bar then sits kMargin above the bottom edge.
    const int inset = window->property("mirvoBottomInset").toInt();
    // Example: a 500-wide window gives a 468-wide bar at x 16; a 1000-wide one gives 600 at x 200.
    const int width = qMin(kMaxWidth, window->width() - 2 * kMargin);
    // The word-wrapped label makes the height depend on the width; a non-positive height-for-width
    // falls back to the size hint's height.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - inset - kMargin - height, width, height);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void MessageBar::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow lifts the bar off the content it floats over.
    const QRectF bar = QRectF(rect()).adjusted(1, 0, -1, -3);
    painter.setPen(Qt::NoPen);
    // Three translucent copies offset 3, 2 and 1 units down overlap most just under the bar,
    // darkening the shadow toward its edge.
    for (int offset = 3; offset >= 1; --offset) {
        painter.setBrush(QColor(0, 0, 0, 18));
        painter.drawRoundedRect(bar.translated(0, offset), 4, 4);
    }
    painter.setBrush(m_kind == Kind::error ? s.error() : s.inverseSurface());
    painter.drawRoundedRect(bar, 4, 4);
}

} // namespace mirvo
