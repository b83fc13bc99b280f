/*
 * Holds the window's navigation state: settle applies the redirect to a requested location, and go
 * turns the result into a route, its parent chain and a stack update. Switching, back and refresh
 * all move through go, so each change that alters what is shown emits moved once.
 */
#include "router.h"

#include <utility>

namespace mirvo {

Router::Router(QObject *parent)
    : QObject(parent)
{
}

void Router::setRoutes(QList<Route> routes, QString fallback)
{
    m_routes = std::move(routes);
    m_fallback = std::move(fallback);
    // One stack per destination index up to the highest in the table; top-level routes (-1) add
    // none. Each stack starts at its destination's first location.
    int destinations = 0;
    for (const Route &route : std::as_const(m_routes))
        destinations = qMax(destinations, route.destination + 1);
    m_stacks.clear();
    for (int index = 0; index < destinations; ++index)
        m_stacks.append(QStringList{firstLocationOf(index)});
}

void Router::setRedirect(Redirect redirect)
{
    m_redirect = std::move(redirect);
}

QString Router::firstLocationOf(int destination) const
{
    for (const Route &route : m_routes) {
        if (route.destination == destination && route.parent.isEmpty())
            return route.path;
    }
    return {};
}

QStringList Router::stack(int destination) const
{
    return destination >= 0 && destination < m_stacks.size() ? m_stacks.at(destination) : QStringList();
}

QString Router::known(const QString &location) const
{
    for (const Route &route : m_routes) {
        if (route.path == location)
            return location;
    }
    return m_fallback;
}

Route Router::routeOf(const QString &location) const
{
    const QString path = known(location);
    for (const Route &route : m_routes) {
        if (route.path == path)
            return route;
    }
    // If the fallback is missing from the table, this yields a top-level route with no parent.
    return {path};
}

QStringList Router::chainOf(const Route &route) const
{
    QStringList chain{route.path};
    // Bounded by the table's size, so a parent cycle in the table cannot hang the window.
    for (Route below = route; !below.parent.isEmpty() && chain.size() <= m_routes.size();) {
        below = routeOf(below.parent);
        chain.prepend(below.path);
    }
    return chain;
}

std::optional<QString> Router::settle(const QString &requested)
{
    QString location = known(requested);
    for (int redirects = 0; m_redirect; ++redirects) {
        const std::optional<QString> next = m_redirect(location);
        if (!next || known(*next) == location)
            return location;
        // Five redirects are followed; a sixth answer that differs gives up the move.
        if (redirects == kRedirectLimit) {
            emit redirectLimitExceeded(requested);
            return std::nullopt;
        }
        location = known(*next);
    }
    return location;
}

bool Router::go(const QString &location, const QVariant &data)
{
    const std::optional<QString> target = settle(location);
    if (!target)
        return false;
    // Data belongs to the location it was sent with, not to one the redirect chose instead.
    const QVariant kept = *target == known(location) ? data : QVariant();
    const Route route = routeOf(*target);
    // The same location, data and destination still count as a move when the destination's stack
    // differs from the route's chain.
    const bool changed = *target != m_location || kept != m_data || route.destination != m_destination
        || (route.destination != kTopLevel && stack(route.destination) != chainOf(route));
    if (!changed)
        return true;
    if (route.destination == kTopLevel) {
        // Leaving the shell discards its stacks: whoever comes back starts afresh.
        if (m_destination != kTopLevel) {
            for (int index = 0; index < m_stacks.size(); ++index)
                m_stacks[index] = QStringList{firstLocationOf(index)};
        }
        ++m_visit;
    } else {
        // The stack becomes exactly the chain, so any pages above this location are dropped.
        m_stacks[route.destination] = chainOf(route);
    }
    m_location = *target;
    m_data = kept;
    m_destination = route.destination;
    emit moved();
    return true;
}

bool Router::switchDestination(int index, bool reset)
{
    if (index < 0 || index >= m_stacks.size())
        return false;
    // Without reset, the destination reopens at the top of its stack as it was left.
    return go(reset ? firstLocationOf(index) : m_stacks.at(index).constLast());
}

bool Router::back()
{
    const QStringList current = stack(m_destination);
    if (current.size() < 2)
        return false;
    // go replaces the stack with the lower page's chain, which drops the top; for example, /a,
    // /a/b becomes /a.
    return go(current.at(current.size() - 2));
}

bool Router::refresh()
{
    if (m_location.isEmpty())
        return false;
    const std::optional<QString> target = settle(m_location);
    if (!target)
        return false;
    // A changed target is reached through go without data, so the current data is dropped.
    return *target == m_location || go(*target);
}

} // namespace mirvo
