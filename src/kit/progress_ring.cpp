/*
 * Drives the indeterminate spinner. A looping animation advances the phase, each value change
 * repaints the owner, and paintEvent hands the phase to paint::spinner. ProgressRing starts its
 * animation on show and stops it on hide, and paints the resting phase whenever the animation is
 * not running.
 */
#include "progress_ring.h"

#include "look/theme.h"
#include "paint_helpers.h"

#include <QPainter>
#include <QVariantAnimation>

namespace mirvo {

namespace {
// A phase at which the arc is half grown: what a still picture of the ring shows.
constexpr double kRestingPhase = 0.3;
} // namespace

QVariantAnimation *createSpinnerAnimation(QWidget *owner)
{
    auto *animation = new QVariantAnimation(owner);
    // The animation runs from the resting phase to one full cycle past it. spinner uses phase only
    // through cos(2π·phase) and phase·720, both periodic over 1, so the end of a loop matches its
    // start and the ring does not jump.
    animation->setStartValue(kRestingPhase);
    animation->setEndValue(kRestingPhase + 1.0);
    animation->setDuration(1600);
    // A loop count of -1 repeats until stopped; hideEvent does the stopping.
    animation->setLoopCount(-1);
    // owner is the connection's context object, so the connection is dropped when owner is
    // destroyed.
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
    return animation;
}

ProgressRing::ProgressRing(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_animation(createSpinnerAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Φόρτωση"));
}

void ProgressRing::setColorRole(ColorRole role)
{
    m_role = role;
    update();
}

QSize ProgressRing::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // When the animation is stopped, whether hidden or not yet shown, the ring still paints the
    // resting phase.
    const double phase
        = m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toDouble() : kRestingPhase;
    // The ring draws in the largest centred square. The stroke is a tenth of the side but at least
    // 2, so the default 40-unit ring gets 4 and an 18-unit ring gets 2.
    const double side = qMin(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    paint::spinner(painter, square, phase, Theme::scheme().color(m_role), qMax(2.0, side / 10));
}

void ProgressRing::showEvent(QShowEvent *event)
{
    // The animation restarts on every show, so a hidden ring triggers no repaints.
    m_animation->start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}

} // namespace mirvo
