#include "routes.h"

#include "app/container.h"
#include "auth/screens/forgot_screen.h"
#include "auth/screens/login_screen.h"
#include "auth/screens/mfa_screen.h"
#include "auth/screens/register_screen.h"
#include "placeholder_screen.h"
#include "platform/widgets/button.h"
#include "splash_screen.h"

namespace mirvo {

QList<Route> routeTable()
{
    using namespace routes;
    return {
        Route(kSplash),
        Route(kLogin),
        Route(kRegister),
        Route(kForgot),
        Route(kMfa),
        Route(kDashboard, 0),
        Route(kTransactions, 1),
        Route(kSubscriptions, 2),
        Route(kAccounts, 3),
        Route(kSettings, 4),
        Route(kCategories, 4, kSettings),
    };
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

namespace {

QWidget *settingsPlaceholder(Container &container)
{
    auto *page = new PlaceholderScreen(QStringLiteral("Ρυθμίσεις"));
    auto *categories = new Button(QStringLiteral("Κατηγορίες & προϋπολογισμοί"), Button::Variant::outlined);
    QObject::connect(categories, &Button::clicked, page, [&container] { container.router().go(routes::kCategories); });
    auto *signOut = new Button(QStringLiteral("Αποσύνδεση"));
    signOut->setIconName(QStringLiteral("logout"));
    // Signing out never fails; the redirect then shows the sign-in page.
    QObject::connect(signOut, &Button::clicked, page, [&container] { container.auth().logout(); });
    page->addAction(categories);
    page->addAction(signOut);
    return page;
}

} // namespace

QWidget *buildPage(Container &container, const QString &location, const QVariant &data)
{
    using namespace routes;
    AuthController &auth = container.auth();
    Router &router = container.router();
    if (location == kSplash)
        return new SplashScreen;
    if (location == kLogin)
        return new LoginScreen(auth, router, container.serverUrl());
    if (location == kRegister)
        return new RegisterScreen(auth, router);
    if (location == kForgot)
        return new ForgotScreen(auth, router);
    if (location == kMfa)
        return new MfaScreen(auth, router, data.toString());
    if (location == kTransactions)
        return new PlaceholderScreen(QStringLiteral("Κινήσεις"));
    if (location == kSubscriptions)
        return new PlaceholderScreen(QStringLiteral("Συνδρομές"));
    if (location == kAccounts)
        return new PlaceholderScreen(QStringLiteral("Λογαριασμοί"));
    if (location == kSettings)
        return settingsPlaceholder(container);
    if (location == kCategories) {
        auto *page = new PlaceholderScreen(QStringLiteral("Κατηγορίες & προϋπολογισμοί"));
        page->setBackAction([&router] { router.back(); });
        return page;
    }
    return new PlaceholderScreen(QStringLiteral("Σύνοψη"));
}

} // namespace mirvo
