#pragma once

#include "auth/auth_controller.h"
#include "platform/router.h"
#include "route_names.h"
#include "shell.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

class Container;

// One location of the window, described once: where its page lives, how the shell names it,
// and how its page is built. An entry with a label and an icon is one of the shell's
// destinations (in the table's order); an entry with a parent sits above the parent's page in
// the parent's destination; any other entry is a page of its own at the top level.
struct RouteEntry {
    QString path;
    QString label;
    QString icon;
    QString parent;
    // Builds the page; data is what the move to it carried.
    std::function<QWidget *(Container &container, const QVariant &data)> build;

    bool isDestination() const { return !label.isEmpty(); }
};

// The one route table. Everything else about navigation is derived from it.
const QList<RouteEntry> &routeEntries();
// The router's table: every location with its destination index and parent.
QList<Route> routeTable();
// The shell's destinations, in the order of their indices.
QList<ShellDestination> shellDestinations();

bool isSignInLocation(const QString &location);
// Keeps the window in step with the session: only the splash while it is being restored,
// only the sign-in pages while signed out, never them while signed in.
std::optional<QString> redirectFor(AuthStatus status, const QString &location);

// Installs the table and the redirect on the container's router and re-runs the redirect on
// every change of the session. The first redirect creates the session controller, which
// starts restoring the session.
void installRoutes(Container &container);

// The page of a location (the dashboard's for a location outside the table).
QWidget *buildPage(Container &container, const QString &location, const QVariant &data);

} // namespace mirvo
