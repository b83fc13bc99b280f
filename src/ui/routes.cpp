#include "routes.h"

#include "app/container.h"
#include "kit/button.h"
#include "placeholder_screen.h"
#include "splash_screen.h"
#include "ui/accounts/accounts_screen.h"
#include "ui/categories/categories_screen.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/signin/forgot_screen.h"
#include "ui/signin/login_screen.h"
#include "ui/signin/mfa_screen.h"
#include "ui/signin/register_screen.h"
#include "ui/subscriptions/subscriptions_screen.h"
#include "ui/transactions/transaction_form.h"
#include "ui/transactions/transactions_screen.h"

#include <algorithm>

namespace mirvo {

namespace {

QWidget *placeholder(const QString &title)
{
    return new PlaceholderScreen(title);
}

QWidget *settingsPlaceholder(Container &container)
{
    auto *page = new PlaceholderScreen(QStringLiteral("Ρυθμίσεις"));
    auto *categories = new Button(QStringLiteral("Κατηγορίες & προϋπολογισμοί"), Button::Variant::outlined);
    Router &router = container.router();
    QObject::connect(categories, &Button::clicked, page, [&router] { router.go(routes::kCategories); });
    auto *signOut = new Button(QStringLiteral("Αποσύνδεση"));
    signOut->setIconName(QStringLiteral("logout"));
    AuthController &auth = container.auth();
    // Signing out never fails; the redirect then shows the sign-in page.
    QObject::connect(signOut, &Button::clicked, page, [&auth] { auth.logout(); });
    page->addAction(categories);
    page->addAction(signOut);
    return page;
}

// Opens the transaction form for a new transaction of a type, for screens of other destinations.
std::function<void(QWidget *, TxType)> transactionFormOpener(Container &container)
{
    return [&container](QWidget *context, TxType type) {
        showTransactionForm(context, container.queries(), container.repo(), container.clock(), type);
    };
}

QList<RouteEntry> makeEntries()
{
    using namespace routes;
    using Data = const QVariant &;
    return {
        {kSplash, {}, {}, {}, [](Container &, Data) { return new SplashScreen; }},
        {kLogin, {}, {}, {}, [](Container &c, Data) { return new LoginScreen(c.auth(), c.router(), c.serverUrl()); }},
        {kRegister, {}, {}, {}, [](Container &c, Data) { return new RegisterScreen(c.auth(), c.router()); }},
        {kForgot, {}, {}, {}, [](Container &c, Data) { return new ForgotScreen(c.auth(), c.router()); }},
        {kMfa, {}, {}, {}, [](Container &c, Data d) { return new MfaScreen(c.auth(), c.router(), d.toString()); }},
        {kDashboard,
         QStringLiteral("Σύνοψη"),
         QStringLiteral("dashboard"),
         {},
         [](Container &c, Data) {
             const auto openForm = transactionFormOpener(c);
             return new DashboardScreen(c.queries().summary, c.update(), c.router(), c.clock(),
                                        [openForm](QWidget *context) { openForm(context, TxType::expense); });
         }},
        {kTransactions,
         QStringLiteral("Κινήσεις"),
         QStringLiteral("receipt_long"),
         {},
         [](Container &c, Data) { return new TransactionsScreen(c.queries(), c.repo(), c.clock()); }},
        {kSubscriptions,
         QStringLiteral("Συνδρομές"),
         QStringLiteral("autorenew"),
         {},
         [](Container &c, Data) { return new SubscriptionsScreen(c.queries(), c.repo(), c.clock()); }},
        {kAccounts,
         QStringLiteral("Λογαριασμοί"),
         QStringLiteral("account_balance_wallet"),
         {},
         [](Container &c, Data) {
             return new AccountsScreen(c.queries(), c.repo(), c.clock(), transactionFormOpener(c));
         }},
        {kSettings,
         QStringLiteral("Ρυθμίσεις"),
         QStringLiteral("settings"),
         {},
         [](Container &c, Data) { return settingsPlaceholder(c); }},
        {kCategories,
         {},
         {},
         kSettings,
         [](Container &c, Data) { return new CategoriesScreen(c.queries(), c.repo(), c.router()); }},
    };
}

const RouteEntry *entryOf(const QString &path)
{
    const QList<RouteEntry> &entries = routeEntries();
    const auto found
        = std::find_if(entries.begin(), entries.end(), [&path](const RouteEntry &entry) { return entry.path == path; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

const QList<RouteEntry> &routeEntries()
{
    static const QList<RouteEntry> entries = makeEntries();
    return entries;
}

QList<Route> routeTable()
{
    QList<Route> table;
    QStringList destinations;
    for (const RouteEntry &entry : routeEntries()) {
        if (entry.isDestination())
            destinations.append(entry.path);
        // Parents come before their children in the table, so a child's destination is known.
        int destination = Router::kTopLevel;
        if (entry.isDestination())
            destination = int(destinations.size()) - 1;
        else if (!entry.parent.isEmpty())
            destination = int(destinations.indexOf(entry.parent));
        table.append(Route(entry.path, destination, entry.parent));
    }
    return table;
}

QList<ShellDestination> shellDestinations()
{
    QList<ShellDestination> destinations;
    for (const RouteEntry &entry : routeEntries()) {
        if (entry.isDestination())
            destinations.append({entry.label, entry.icon});
    }
    return destinations;
}

bool isSignInLocation(const QString &location)
{
    using namespace routes;
    return location == kLogin || location == kRegister || location == kMfa || location == kForgot;
}

std::optional<QString> redirectFor(AuthStatus status, const QString &location)
{
    switch (status) {
    case AuthStatus::unknown:
        if (location == routes::kSplash)
            return std::nullopt;
        return routes::kSplash;
    case AuthStatus::signedOut:
        if (isSignInLocation(location))
            return std::nullopt;
        return routes::kLogin;
    case AuthStatus::signedIn:
        if (isSignInLocation(location) || location == routes::kSplash)
            return routes::kDashboard;
        return std::nullopt;
    }
    return std::nullopt;
}

void installRoutes(Container &container)
{
    Router &router = container.router();
    // Unknown locations show the dashboard (and are kept from signed-out users by the redirect).
    router.setRoutes(routeTable(), routes::kDashboard);
    router.setRedirect(
        [&container](const QString &location) { return redirectFor(container.auth().state().status, location); });
    QObject::connect(&container.authListenable(), &AuthListenable::notified, &router, &Router::refresh);
}

QWidget *buildPage(Container &container, const QString &location, const QVariant &data)
{
    const RouteEntry *entry = entryOf(location);
    if (!entry)
        entry = entryOf(routes::kDashboard);
    return entry->build(container, data);
}

} // namespace mirvo
