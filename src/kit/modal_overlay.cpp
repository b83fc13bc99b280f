/*
 * Implements a modal overlay as a child of the context's window, covering all of it. A scrim is
 * painted over the window, and relayout() places a panel child at the size given by the subclass's
 * panelSize(). open() records the focused widget, sizes and shows the overlay and moves the focus
 * into the panel. finish() emits finished once, closes the overlay (WA_DeleteOnClose then deletes
 * it) and restores the recorded focus. The key, mouse and Tab handlers keep input inside the
 * panel, and a filter on the window keeps the overlay sized to it.
 */
#include "modal_overlay.h"

#include "button.h"
#include "look/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

namespace mirvo {

namespace {

// A process-wide switch that open() reads; only the rise of bottom sheets checks it.
bool g_animationsEnabled = true;

// The panel reads as a dialog to assistive technology, named by the overlay's title.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(QWidget *panel)
        : QAccessibleWidget(panel, QAccessible::Dialog)
    {
    }
};

const QString kPanelName = QStringLiteral("mirvo_ModalPanel");

// The panel is recognised by the object name that the constructor gives it. Every other object
// gets nullptr, which leaves it to other factories or the default interface.
QAccessibleInterface *panelAccessibleFactory(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->objectName() == kPanelName)
        return new PanelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

class ModalPanel : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace

void ModalOverlay::setAnimationsEnabled(bool enabled)
{
    g_animationsEnabled = enabled;
}

ModalOverlay::ModalOverlay(QWidget *context, Placement placement)
    : QWidget(context->window())
    , m_panel(new ModalPanel(this))
    , m_placement(placement)
{
    // The function-local static installs the factory once per process, when the first overlay is
    // built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(panelAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    m_panel->setObjectName(kPanelName);
    // Closing then deletes the overlay, which is how finish() ends its life.
    setAttribute(Qt::WA_DeleteOnClose);
    parentWidget()->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    // The overlay starts hidden; open() shows it once it has been sized.
    hide();
}

ModalOverlay::~ModalOverlay()
{
    // Whoever waits for the answer must not wait forever.
    if (!m_finished) {
        // The flag is set before emitting, so a finish() called from a slot returns at once.
        m_finished = true;
        emit finished(QVariant());
    }
}

void ModalOverlay::open()
{
    // Recorded before show() moves the focus. The QPointer becomes null if that widget is deleted
    // while the overlay is open.
    m_previousFocus = QApplication::focusWidget();
    setGeometry(parentWidget()->rect());
    relayout();
    show();
    raise();
    // Showing the panel may have given a control the focus that it asked for; it keeps it.
    if (!m_panel->isAncestorOf(window()->focusWidget())) {
        if (QWidget *first = firstControl())
            first->setFocus(Qt::PopupFocusReason);
        else
            setFocus(Qt::PopupFocusReason);
    }

    if (g_animationsEnabled && m_placement == Placement::bottom) {
        auto *rise = new QPropertyAnimation(m_panel, "pos", m_panel);
        rise->setDuration(250);
        rise->setEasingCurve(QEasingCurve::OutCubic);
        // The panel starts with its top at the overlay's bottom edge and rises to where relayout()
        // put it. The animation is the panel's child and deletes itself when it stops.
        rise->setStartValue(QPoint(m_panel->x(), height()));
        rise->setEndValue(m_panel->pos());
        rise->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void ModalOverlay::finish(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    // A slot of finished may delete the overlay; the guard keeps close() and the focus restore
    // from touching a deleted object.
    QPointer<ModalOverlay> self(this);
    emit finished(result);
    if (!self)
        return;
    close();
    // The focus goes back only to a widget that still exists and is visible.
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
}

bool ModalOverlay::isControlOfPanel(const QWidget *widget) const
{
    // A control is a descendant of the panel that takes Tab focus, is enabled and is visible
    // whenever the panel is.
    return m_panel->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
        && widget->isVisibleTo(m_panel);
}

QWidget *ModalOverlay::firstControl() const
{
    // Walks the focus chain from the panel until the chain returns to it, so the first control in
    // tab order wins; without one, nullptr.
    for (QWidget *widget = m_panel->nextInFocusChain(); widget && widget != m_panel;
         widget = widget->nextInFocusChain()) {
        if (isControlOfPanel(widget))
            return widget;
    }
    return nullptr;
}

void ModalOverlay::dismissAll(QWidget *window)
{
    const QList<ModalOverlay *> overlays = window->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    // Later ones stand above earlier ones.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        // Overlays are taken from the last created, and the guard skips one already deleted while
        // dismissing an overlay above it.
        if (QPointer<ModalOverlay> overlay = *it)
            overlay->dismiss();
    }
}

ModalOverlay *ModalOverlay::containing(const QWidget *widget)
{
    // The search starts at the parent, so the widget itself never counts, and the nearest
    // enclosing overlay wins.
    for (QObject *ancestor = widget ? widget->parent() : nullptr; ancestor; ancestor = ancestor->parent()) {
        if (auto *overlay = qobject_cast<ModalOverlay *>(ancestor))
            return overlay;
    }
    return nullptr;
}

void ModalOverlay::setDefaultButton(Button *button)
{
    m_defaultButton = button;
}

Button *ModalOverlay::defaultButton() const
{
    if (m_defaultButton)
        return m_defaultButton;
    // A form's main action is its filled button.
    for (Button *button : m_panel->findChildren<Button *>()) {
        if (button->variant() == Button::Variant::filled && button->isVisibleTo(m_panel))
            return button;
    }
    return nullptr;
}

void ModalOverlay::relayout()
{
    // Both placements centre the panel horizontally. Example: in an 800 x 600 overlay a 400 x 300
    // panel sits at (200, 150) when centred and at (200, 300) as a sheet.
    const QSize size = panelSize(this->size());
    if (m_placement == Placement::centered)
        m_panel->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    else
        m_panel->setGeometry((width() - size.width()) / 2, height() - size.height(), size.width(), size.height());
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    const ColorScheme &s = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor scrim = s.scrim();
    // The scrim dims the window underneath to 32 % of the scheme's scrim colour.
    scrim.setAlphaF(0.32);
    painter.fillRect(rect(), scrim);
    // Dialogs sit on the high container colour with all corners rounded; sheets on the low
    // one, rounded at the top only (the bottom corners run off the window's edge).
    const QRectF panel = m_panel->geometry();
    constexpr double radius = 28;
    painter.setPen(Qt::NoPen);
    if (m_placement == Placement::centered) {
        painter.setBrush(s.surfaceContainerHigh());
        painter.drawRoundedRect(panel, radius, radius);
    } else {
        painter.setBrush(s.surfaceContainerLow());
        painter.drawRoundedRect(panel.adjusted(0, 0, 0, radius), radius, radius);
    }
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dismiss();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes first to a focused, enabled button of the panel, then to the enabled default
        // button; otherwise QWidget handles it like any other key.
        if (QAbstractButton *button = focusedButton()) {
            button->click();
            return;
        }
        if (Button *button = defaultButton(); button && button->isEnabled()) {
            button->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// Buttons take Space themselves but leave Enter to their parents; in a dialog Enter belongs to
// the focused button, or "Άκυρο" would answer yes.
QAbstractButton *ModalOverlay::focusedButton() const
{
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    return button && m_panel->isAncestorOf(button) && button->isEnabled() ? button : nullptr;
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    // A press outside the panel's rectangle, that is on the scrim, dismisses the overlay; presses
    // inside it that reach the overlay do nothing.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The overlay follows the window's new size, and the panel is placed again from
        // panelSize().
        setGeometry(parentWidget()->rect());
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

// Tab and Shift+Tab cycle through the panel's controls only; the window under the scrim is
// out of reach while the overlay is open.
bool ModalOverlay::focusNextPrevChild(bool next)
{
    // With no focused child, the search starts at the overlay itself.
    QWidget *current = focusWidget() ? focusWidget() : this;
    QWidget *candidate = current;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate && isControlOfPanel(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate && candidate != current);
    return false;
}

} // namespace mirvo
