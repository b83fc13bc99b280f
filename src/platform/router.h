#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace mirvo {

// One location of the window and where its page lives: alone at the top level, or in one of
// the shell's destinations. Inside a destination, a page with a parent is placed above the
// parent's page in that destination's stack.
struct Route {
    Route(QString routePath, int destinationIndex = -1, QString parentPath = {})
        : path(std::move(routePath))
        , destination(destinationIndex)
        , parent(std::move(parentPath))
    {
    }

    QString path;
    int destination;
    QString parent;
};

// The window's navigation, without widgets: the table of locations, the redirect consulted
// before every move, the data attached to a move, and one stack of locations per shell
// destination that survives while another destination is shown. A view shows the pages
// that the router names and rebuilds nothing that stays on a stack.
class Router : public QObject {
    Q_OBJECT

public:
    static constexpr int kTopLevel = -1;
    // Redirects chained for one move before the router gives up on it.
    static constexpr int kRedirectLimit = 5;

    // The location to go to instead of the one asked for, or none to go there.
    using Redirect = std::function<std::optional<QString>(const QString &location)>;

    explicit Router(QObject *parent = nullptr);

    // A location outside the table shows the fallback's page.
    void setRoutes(QList<Route> routes, QString fallback);
    void setRedirect(Redirect redirect);

    // Moves to a location, replacing the stack it lands in: a top-level page replaces whatever
    // was shown, a shell page becomes its destination's stack (its parents under it, pages of
    // that stack already built kept). Returns false, leaving everything as it was, when the
    // redirects did not settle within the limit.
    bool go(const QString &location, const QVariant &data = {});
    // Shows another destination as it was left, or at its first location when reset.
    bool switchDestination(int index, bool reset);
    // Leaves the top page of the current destination's stack for the one under it.
    bool back();
    // Runs the redirect again for the current location (after the session changed).
    bool refresh();

    // The location shown; empty before the first move.
    QString location() const { return m_location; }
    QVariant data() const { return m_data; }
    // The current destination, or kTopLevel outside the shell.
    int destination() const { return m_destination; }
    int destinationCount() const { return int(m_stacks.size()); }
    // A destination's locations, its first location at the bottom.
    QStringList stack(int destination) const;
    QString firstLocationOf(int destination) const;
    // The route of a location in the table, the fallback's for any other.
    Route routeOf(const QString &location) const;
    // Every top-level move gets a new number, so a view can tell a fresh visit of the same
    // location (which must show a fresh page) from a redirect that leaves it in place.
    int visit() const { return m_visit; }

signals:
    // After every move that changed what is shown.
    void moved();
    void redirectLimitExceeded(const QString &requested);

private:
    std::optional<QString> settle(const QString &requested);
    QStringList chainOf(const Route &route) const;
    QString known(const QString &location) const;

    QList<Route> m_routes;
    QString m_fallback;
    Redirect m_redirect;
    QString m_location;
    QVariant m_data;
    int m_destination = kTopLevel;
    QList<QStringList> m_stacks;
    int m_visit = 0;
};

} // namespace mirvo
