/*
 * Defines the one table of locations and derives from it everything navigation needs: the router's
 * routes with destination indices, the shell's labelled destinations, the redirect tied to the
 * session status, and page building. makeEntries runs once into a static list. routeTable and
 * shellDestinations walk that list in order, so the order of the entries fixes the destination
 * indices, and a parent must come before its children. installRoutes wires the router to the
 * table, the redirect and session notifications. buildPage finds an entry by exact path whenever
 * the view needs a page.
 */
#include "routes.h"

#include "app/container.h"
#include "core/build_info.h"
#include "splash_screen.h"
#include "ui/accounts/accounts_screen.h"
#include "ui/categories/categories_screen.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/security/audit_sheet.h"
#include "ui/security/email_change.h"
#include "ui/security/mfa_disable.h"
#include "ui/security/mfa_setup.h"
#include "ui/security/password_change.h"
#include "ui/security/regenerate_codes.h"
#include "ui/security/sessions_sheet.h"
#include "ui/settings/account_deletion.h"
#include "ui/settings/data_export.h"
#include "ui/settings/settings_screen.h"
#include "ui/signin/forgot_screen.h"
#include "ui/signin/login_screen.h"
#include "ui/signin/mfa_screen.h"
#include "ui/signin/register_screen.h"
#include "ui/subscriptions/subscriptions_screen.h"
#include "ui/transactions/transaction_form.h"
#include "ui/transactions/transactions_screen.h"

#include <QCoreApplication>

#include <algorithm>

namespace mirvo {

namespace {

// The flows of the settings rows, each bound to the services it uses. A flow runs on by
// itself once started: its sheets report their own failures.
SettingsFlows settingsFlows(Container &container)
{
    // The lambdas below capture these services by reference, so the returned flows are usable only
    // while the container's services live.
    Repo &repo = container.repo();
    AuthController &auth = container.auth();
    DataQueries &queries = container.queries();
    const Clock &clock = container.clock();
    SettingsFlows flows;
    flows.exportData = [&repo, &clock](QWidget *context) { exportUserData(context, repo, clock); };
    flows.showSessions = [&queries, &repo](QWidget *context) { showSessionsSheet(context, queries, repo); };
    flows.showAudit = [&queries](QWidget *context) { showAuditSheet(context, queries); };
    flows.deleteAccount
        = [&repo, &auth](QWidget *context, bool mfaEnabled) { showAccountDeletion(context, repo, auth, mfaEnabled); };
    flows.startMfaSetup = [&repo, &auth](QWidget *context) { startMfaSetup(context, repo, auth); };
    flows.regenerateRecoveryCodes = [&repo](QWidget *context) { regenerateCodes(context, repo); };
    flows.disableMfa = [&repo, &auth](QWidget *context) { disableMfa(context, repo, auth); };
    flows.changePassword = [&repo](QWidget *context, bool mfaEnabled) { changePassword(context, repo, mfaEnabled); };
    flows.changeEmail = [&repo](QWidget *context, bool mfaEnabled) { changeEmail(context, repo, mfaEnabled); };
    return flows;
}

QWidget *settingsScreen(Container &container)
{
    // Pairs the application's runtime version with the build number compiled into the program.
    VersionInfo version{QCoreApplication::applicationVersion(), QString::fromLatin1(build::kBuildNumber)};
    return new SettingsScreen(container.auth(), container.serverUrl(), container.update(), container.router(),
                              std::move(version), settingsFlows(container));
}

// Opens the transaction form for a new transaction of a type, for screens of other destinations.
std::function<void(QWidget *, TxType)> transactionFormOpener(Container &container)
{
    // Captures the container itself, so the services are looked up again each time the form is
    // opened.
    return [&container](QWidget *context, TxType type) {
        showTransactionForm(context, container.queries(), container.repo(), container.clock(), type);
    };
}

QList<RouteEntry> makeEntries()
{
    using namespace routes;
    using Data = const QVariant &;
    // Order matters: the labelled entries become destinations 0 to 4 in this order (dashboard,
    // transactions, subscriptions, accounts, settings), and kCategories must follow kSettings for
    // its parent's index to be found.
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
             // The dashboard's quick action always opens the form for an expense.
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
         [](Container &c, Data) { return settingsScreen(c); }},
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
    // The pointer refers into the function-local static list, so it stays valid after the call
    // returns.
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

const QList<RouteEntry> &routeEntries()
{
    // Built on the first call only; every later call returns the same list.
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
    // Examples: signed out at / gives /login; signed in at /login gives /; unknown status at
    // /login gives /splash; signed in at /accounts gives no redirect.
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
    // Reached only for a status outside the three cases, which then gets no redirect.
    return std::nullopt;
}

void installRoutes(Container &container)
{
    Router &router = container.router();
    // Unknown locations show the dashboard (and are kept from signed-out users by the redirect).
    router.setRoutes(routeTable(), routes::kDashboard);
    // The status is read at each call rather than captured, so the redirect follows the session as
    // it is at that moment.
    router.setRedirect(
        [&container](const QString &location) { return redirectFor(container.auth().state().status, location); });
    QObject::connect(&container.authListenable(), &AuthListenable::notified, &router, &Router::refresh);
}

QWidget *buildPage(Container &container, const QString &location, const QVariant &data)
{
    const RouteEntry *entry = entryOf(location);
    // The dashboard entry is in the table, so entry is never null past this point, and unknown
    // locations match the router's own default.
    if (!entry)
        entry = entryOf(routes::kDashboard);
    return entry->build(container, data);
}

} // namespace mirvo
