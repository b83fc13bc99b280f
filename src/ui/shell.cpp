/*
 * Lays out the signed-in window as navigation plus one shared content widget, switching between a
 * side rail and a bottom bar by window width. The rail and the bar get the same destinations, and
 * both report choices to go, which asks the Router to switch. The Router's moved signal feeds
 * followRouter, which marks the current destination in both. arrange runs at construction and on
 * each resize; it, showEvent and hideEvent publish the bar's height on the window so that message
 * bars can stay above it.
 */
#include "shell.h"

#include "kit/navigation.h"
#include "platform/router.h"
#include "ui/elements/brand_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace mirvo {

AppShell::AppShell(Router &router, const QList<ShellDestination> &destinations, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_content(content)
    , m_side(new QWidget(this))
    , m_brand(new BrandLabel(BrandLabel::Place::rail, m_side))
    , m_rail(new NavigationRail(m_side))
    , m_divider(new QFrame(this))
    , m_bar(new NavigationBar(this))
{
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(m_brand);
    side->addWidget(m_rail, 1);
    m_side->setAutoFillBackground(true);
    m_side->setBackgroundRole(QPalette::Base);

    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setForegroundRole(QPalette::Mid);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_side);
    row->addWidget(m_divider);
    // The shell becomes the content's parent and so owns it; the same widget stays in the row
    // whichever navigation is shown.
    content->setParent(this);
    row->addWidget(content, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row, 1);
    layout->addWidget(m_bar);

    addDestinations(m_rail, destinations);
    addDestinations(m_bar, destinations);
    connect(&m_router, &Router::moved, this, &AppShell::followRouter);
    // Syncs both navigations with the router's current state before any moved signal. It also lays
    // out for the current width, since no resize event may have arrived yet.
    followRouter();
    arrange(width());
}

void AppShell::addDestinations(NavigationDestinations *navigation, const QList<ShellDestination> &destinations)
{
    for (const ShellDestination &destination : destinations)
        navigation->addDestination(destination.icon, destination.label);
    connect(navigation, &NavigationDestinations::destinationActivated, this, &AppShell::go);
}

void AppShell::go(int index)
{
    // Choosing the destination shown again brings it back to its first page.
    m_router.switchDestination(index, index == m_router.destination());
}

void AppShell::followRouter()
{
    const int index = m_router.destination();
    // A negative destination means none is selected, and both navigations keep their current
    // marking.
    if (index < 0)
        return;
    m_rail->setCurrentIndex(index);
    m_bar->setCurrentIndex(index);
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void AppShell::arrange(int width)
{
    // For example, a 900-unit window shows the rail without labels and a 1200-unit one shows it
    // with labels. At 600 the rail and divider are hidden and the bar is shown.
    const bool wide = width >= kMinWindowWidthForRail;
    m_side->setVisible(wide);
    m_divider->setVisible(wide);
    m_bar->setVisible(!wide);
    if (wide)
        m_rail->setExtended(width >= kMinWindowWidthForRailLabels);
    keepMessagesClearOfTheBar();
}

void AppShell::keepMessagesClearOfTheBar()
{
    // The inset is stored as a dynamic property on the top-level window, and only when the shell
    // is not that window itself. It is the bar's preferred height while both the shell and the bar
    // are visible, and 0 otherwise.
    if (window() != this)
        window()->setProperty("mirvoBottomInset", isVisible() && m_bar->isVisible() ? m_bar->sizeHint().height() : 0);
}

void AppShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    keepMessagesClearOfTheBar();
}

void AppShell::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The pages shown instead of the shell have no bar to keep clear of.
    keepMessagesClearOfTheBar();
}

} // namespace mirvo
