#pragma once

#include "auth/auth.h"
#include "platform/router.h"

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace mirvo {

class Container;

namespace routes {
inline const QString kSplash = QStringLiteral("/splash");
inline const QString kLogin = QStringLiteral("/login");
inline const QString kRegister = QStringLiteral("/register");
inline const QString kForgot = QStringLiteral("/forgot");
inline const QString kMfa = QStringLiteral("/mfa");
inline const QString kDashboard = QStringLiteral("/");
inline const QString kTransactions = QStringLiteral("/transactions");
inline const QString kSubscriptions = QStringLiteral("/subscriptions");
inline const QString kAccounts = QStringLiteral("/accounts");
inline const QString kSettings = QStringLiteral("/settings");
inline const QString kCategories = QStringLiteral("/settings/categories");
} // namespace routes

// Every location of the window; the five shell destinations in the order of the shell.
QList<Route> routeTable();
bool isSignInLocation(const QString &location);
// Keeps the window in step with the session: only the splash while it is being restored,
// only the sign-in pages while signed out, never them while signed in.
std::optional<QString> redirectFor(AuthStatus status, const QString &location);

// Installs the table and the redirect on the container's router and re-runs the redirect on
// every change of the session. The first redirect creates the session controller, which
// starts restoring the session.
void installRoutes(Container &container);

// The page of a location; data is what the move to it carried.
QWidget *buildPage(Container &container, const QString &location, const QVariant &data);

} // namespace mirvo
