/*
 * Implements pull-to-refresh over a QScrollArea. Upward wheel deltas received at the top
 * accumulate in m_pull, setPull turns that value into the indicator's position and arc, and
 * reaching kThreshold calls refresh. Two single-shot timers end the gesture: m_release springs a
 * short pull back to zero 250 ms after the last wheel step, and m_done stops the spinning
 * indicator 600 ms after a refresh. While m_done runs, wheel events go to normal scrolling.
 */
#include "refresh_scroll_area.h"

#include "look/theme.h"
#include "paint_helpers.h"
#include "progress_ring.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace mirvo {

namespace {
constexpr int kIndicatorSize = 40;
constexpr int kSpinMs = 600;
constexpr int kSpringBackMs = 250;
} // namespace

// The ring on a small raised disc: its arc grows with the pull, then turns while refreshing.
class PullIndicator : public QWidget {
public:
    explicit PullIndicator(QWidget *parent)
        : QWidget(parent)
        , m_spin(createSpinnerAnimation(this))
    {
        setFixedSize(kIndicatorSize, kIndicatorSize);
        // The indicator ignores the mouse so clicks reach the content beneath it, and it starts
        // hidden until a pull shows it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }
    void setSpinning(bool spinning)
    {
        if (spinning)
            m_spin->start();
        else
            m_spin->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &s = Theme::scheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A faint dark ellipse, offset one unit lower than the disc, is drawn first so that its
        // lower edge shows beneath the disc as a shadow.
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 2, -1, 0));
        painter.setBrush(s.surfaceContainerHigh());
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // Insetting 10 units on each side leaves a 20-unit ring inside the 40-unit disc.
        const QRectF ring = QRectF(rect()).adjusted(10, 10, -10, -10);
        if (m_spin->state() == QAbstractAnimation::Running) {
            paint::spinner(painter, ring, m_spin->currentValue().toDouble(), s.primary(), 2.5);
            return;
        }
        QPen pen(s.primary(), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Progress maps to at most 300°, drawn clockwise from twelve o'clock. A pull of 36, half
        // of 72, draws 150°, and any progress past 1 is capped at 300°.
        painter.drawArc(ring, 90 * 16, -qRound(300 * 16 * qMin(1.0, m_progress)));
    }

private:
    double m_progress = 0;
    QVariantAnimation *m_spin;
};

RefreshScrollArea::RefreshScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , m_indicator(new PullIndicator(this))
    , m_release(new QTimer(this))
    , m_done(new QTimer(this))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    m_release->setSingleShot(true);
    m_release->setInterval(kSpringBackMs);
    // The timeout only resets the pull. wheelEvent restarts this timer on each short step, so it
    // fires 250 ms after the last step.
    connect(m_release, &QTimer::timeout, this, [this] { setPull(0); });
    m_done->setSingleShot(true);
    m_done->setInterval(kSpinMs);
    // Ends the refresh: the spin stops, and the pull that refresh pinned at kThreshold returns to
    // 0, which hides the indicator.
    connect(m_done, &QTimer::timeout, this, [this] {
        m_indicator->setSpinning(false);
        setPull(0);
    });
}

void RefreshScrollArea::refresh()
{
    // Stopping m_release prevents a pending spring-back from hiding the ring while it spins.
    m_release->stop();
    m_pull = kThreshold;
    m_indicator->move((width() - kIndicatorSize) / 2, 16);
    m_indicator->show();
    m_indicator->raise();
    m_indicator->setSpinning(true);
    m_done->start();
    // The signal is emitted at once. The area does not wait for any reply; only m_done ends the
    // spin.
    emit refreshRequested();
}

void RefreshScrollArea::setPull(double pull)
{
    m_pull = pull;
    // The indicator is visible only for a positive pull. Progress is not capped here; paintEvent
    // caps it at 1.
    m_indicator->setVisible(pull > 0);
    m_indicator->setProgress(pull / kThreshold);
    // The indicator slides down with the pull and stops once the pull reaches kThreshold. Its top
    // is at pull - 24, so a pull of 30 puts it at 6 and a pull of 72 or more puts it at 48.
    m_indicator->move((width() - kIndicatorSize) / 2, int(qMin<double>(pull, kThreshold)) - kIndicatorSize + 16);
    m_indicator->raise();
}

void RefreshScrollArea::wheelEvent(QWheelEvent *event)
{
    const bool atTop = verticalScrollBar()->value() == verticalScrollBar()->minimum();
    // Touchpads report pixel deltas. A wheel notch reports 120 in eighths of a degree, and a
    // quarter of that is 30 units of pull, so three notches reach 90, past the 72 threshold.
    const int delta = event->pixelDelta().y() != 0 ? event->pixelDelta().y() : event->angleDelta().y() / 4;
    // The event goes to normal scrolling when the area is not at the top, when the wheel moves
    // down, or while a refresh is spinning.
    if (!atTop || delta <= 0 || m_done->isActive()) {
        // Scrolling down in the middle of a short pull cancels it at once. During the refresh spin
        // the indicator is left to m_done.
        if (delta < 0 && m_pull > 0 && !m_done->isActive())
            setPull(0);
        QScrollArea::wheelEvent(event);
        return;
    }
    setPull(m_pull + delta);
    if (m_pull >= kThreshold)
        refresh();
    else
        m_release->start();
    // The event is accepted so it does not propagate to parent widgets.
    event->accept();
}

void RefreshScrollArea::keyPressEvent(QKeyEvent *event)
{
    // F5 refreshes even while a refresh is spinning: refresh restarts m_done and emits the signal
    // again.
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void RefreshScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Only the horizontal position is recentred; y stays where setPull or refresh placed it.
    if (m_indicator->isVisible())
        m_indicator->move((width() - kIndicatorSize) / 2, m_indicator->y());
}

} // namespace mirvo
