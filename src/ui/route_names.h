/*
 * Names every location the router knows as a shared string constant, so the route table, the
 * redirects and the moves all compare against the same values.
 */
#pragma once

#include <QString>

// The window's locations, by name: screens move with these, never with literal paths.
namespace mirvo::routes {

inline const QString kSplash = QStringLiteral("/splash");
inline const QString kLogin = QStringLiteral("/login");
inline const QString kRegister = QStringLiteral("/register");
inline const QString kForgot = QStringLiteral("/forgot");
inline const QString kMfa = QStringLiteral("/mfa");
// The dashboard is the root path, and installRoutes also uses it as the fallback for locations
// outside the table.
inline const QString kDashboard = QStringLiteral("/");
inline const QString kTransactions = QStringLiteral("/transactions");
inline const QString kSubscriptions = QStringLiteral("/subscriptions");
inline const QString kAccounts = QStringLiteral("/accounts");
inline const QString kSettings = QStringLiteral("/settings");
// The path only looks nested: what places this page above settings is the parent field of its
// route entry, not this prefix.
inline const QString kCategories = QStringLiteral("/settings/categories");

} // namespace mirvo::routes
