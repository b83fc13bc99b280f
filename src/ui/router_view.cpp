/*
 * Keeps a stacked widget in step with the router. On each move, follow chooses between a single
 * top-level page and the shell. A top-level page is rebuilt only when the router's visit value
 * changes. Entering the shell discards that page and builds one holder per destination. Inside the
 * shell, syncStack matches each destination's kept pages against the router's stack by location,
 * drops the tail that differs and builds what is missing. Widgets always leave through discard,
 * which hides them and defers their deletion.
 */
#include "router_view.h"

#include "platform/router.h"
#include "shell.h"

namespace mirvo {

RouterView::RouterView(Router &router, QList<ShellDestination> destinations, PageBuilder build, QWidget *parent)
    : QStackedWidget(parent)
    , m_router(router)
    , m_shellDestinations(std::move(destinations))
    , m_build(std::move(build))
{
    connect(&m_router, &Router::moved, this, &RouterView::follow);
    // Called once here so the view already matches a router that had a location before any move
    // was signalled.
    follow();
}

QWidget *RouterView::currentPage() const
{
    if (m_router.destination() == Router::kTopLevel || !m_shell)
        return m_page;
    const QList<Page> &stack = m_stacks.at(m_router.destination());
    return stack.isEmpty() ? nullptr : stack.constLast().widget;
}

void RouterView::follow()
{
    if (m_router.location().isEmpty())
        return;
    if (m_router.destination() == Router::kTopLevel)
        showTopLevel();
    else
        showShell();
}

void RouterView::discard(QWidget *widget)
{
    if (!widget)
        return;
    // Later, since the page may be the one whose action caused the move.
    widget->hide();
    widget->deleteLater();
}

void RouterView::showTopLevel()
{
    if (m_shell) {
        discard(m_shell);
        m_shell = nullptr;
        m_destinations = nullptr;
        m_stacks.clear();
    }
    // Only a change in the router's visit value rebuilds the page; a refresh that keeps the visit
    // leaves the live page and its state alone.
    if (m_page && m_pageVisit == m_router.visit())
        return;
    discard(m_page);
    m_page = m_build(m_router.location(), m_router.data());
    m_pageVisit = m_router.visit();
    addWidget(m_page);
    setCurrentWidget(m_page);
}

void RouterView::showShell()
{
    if (m_page) {
        discard(m_page);
        m_page = nullptr;
    }
    if (!m_shell) {
        m_destinations = new QStackedWidget;
        for (int index = 0; index < m_router.destinationCount(); ++index) {
            m_destinations->addWidget(new QStackedWidget);
            m_stacks.append(QList<Page>());
        }
        m_shell = new AppShell(m_router, m_shellDestinations, m_destinations);
        addWidget(m_shell);
    }
    for (int index = 0; index < m_stacks.size(); ++index)
        syncStack(index);
    m_destinations->setCurrentIndex(m_router.destination());
    setCurrentWidget(m_shell);
}

void RouterView::syncStack(int destination)
{
    const QStringList locations = m_router.stack(destination);
    QList<Page> &pages = m_stacks[destination];
    auto *holder = static_cast<QStackedWidget *>(m_destinations->widget(destination));
    int kept = 0;
    // Counts the common prefix. Example: pages [/settings, /settings/categories] against locations
    // [/settings] keeps 1, and the categories page is discarded below.
    while (kept < pages.size() && kept < locations.size() && pages.at(kept).location == locations.at(kept))
        ++kept;
    while (pages.size() > kept)
        discard(pages.takeLast().widget);
    // Only the pages a destination shows get built; the others wait until it is chosen.
    if (destination != m_router.destination() && pages.isEmpty())
        return;
    for (int index = kept; index < locations.size(); ++index) {
        QWidget *page = m_build(locations.at(index), QVariant());
        holder->addWidget(page);
        pages.append({locations.at(index), page});
    }
    holder->setCurrentWidget(pages.constLast().widget);
}

} // namespace mirvo
