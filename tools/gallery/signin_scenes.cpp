/*
 * Builds the sign-in scenes and two views of the signed-in frame, all from one container made on
 * first use. Screens are constructed directly with the container's auth and router. States that
 * need interaction are set up by hand: a field and card for the unverified login, and a click
 * delayed until after showing for the server dialog. shellAt gives each frame its own router,
 * parented to the view, and builds pages through buildPage.
 */
#include "gallery.h"

#include "app/container.h"
#include "kit/card.h"
#include "kit/text_field.h"
#include "network/qt_http_transport.h"
#include "platform/router.h"
#include "ui/router_view.h"
#include "ui/routes.h"
#include "ui/signin/forgot_screen.h"
#include "ui/signin/login_screen.h"
#include "ui/signin/mfa_screen.h"
#include "ui/signin/register_screen.h"
#include "ui/signin/server_link.h"

#include <QTimer>

namespace mirvo::gallery {
namespace {

// One container for every picture: nothing is stored and no request leaves the process.
Container &fixtureContainer()
{
    // Built once and parented to qApp, so every scene shares the same auth and router.
    static Container *container = [] {
        ContainerOptions options;
        options.transport = std::make_shared<QtHttpTransport>();
        options.secretStore = std::make_unique<MemorySecretStore>();
        options.clock = std::make_unique<SystemClock>();
        options.defaultServerUrl = QStringLiteral("https://api.mirvo.app");
        options.buildNumber = QStringLiteral("1");
        return new Container(std::move(options), qApp);
    }();
    return *container;
}

LoginScreen *login()
{
    Container &c = fixtureContainer();
    return new LoginScreen(c.auth(), c.router(), c.serverUrl());
}

QWidget *unverifiedLogin()
{
    LoginScreen *page = login();
    // The text and the card are set directly, so the picture needs no sign-in attempt.
    page->emailField()->setText(QStringLiteral("maria@example.gr"));
    page->unverifiedCard()->show();
    return page;
}

QWidget *serverDialog()
{
    LoginScreen *page = login();
    // The click waits for the event loop so the dialog opens over a page that is already shown and
    // sized.
    QTimer::singleShot(0, page, [page] { page->serverLink()->click(); });
    return page;
}

// The signed-in frame at a location, with the destinations' placeholder pages.
QWidget *shellAt(const QString &location)
{
    // A router of its own rather than the container's, with the dashboard as the default route.
    // Parenting it to the view deletes it with the scene.
    auto *router = new Router;
    router->setRoutes(routeTable(), routes::kDashboard);
    auto *view = new RouterView(*router, shellDestinations(), [](const QString &at, const QVariant &data) {
        // Every destination's page is built from the shared fixture container.
        return buildPage(fixtureContainer(), at, data);
    });
    router->setParent(view);
    router->go(location);
    return view;
}

} // namespace

std::vector<Scene> signinScenes()
{
    // The lambdas keep a reference to a static container, so it stays valid after this function
    // returns.
    Container &c = fixtureContainer();
    return {
        {QStringLiteral("auth-login"), [] { return static_cast<QWidget *>(login()); }, 760},
        {QStringLiteral("auth-login-unverified"), unverifiedLogin, 860},
        {QStringLiteral("auth-mfa"), [&c] { return static_cast<QWidget *>(new MfaScreen(c.auth(), c.router(), {})); },
         640},
        {QStringLiteral("auth-register"),
         [&c] { return static_cast<QWidget *>(new RegisterScreen(c.auth(), c.router())); }, 720},
        {QStringLiteral("auth-forgot"), [&c] { return static_cast<QWidget *>(new ForgotScreen(c.auth(), c.router())); },
         560},
        {QStringLiteral("auth-server-dialog"), serverDialog, 760},
        {QStringLiteral("shell-settings"), [] { return shellAt(routes::kSettings); }, 720},
        {QStringLiteral("shell-categories"), [] { return shellAt(routes::kCategories); }, 720},
    };
}

} // namespace mirvo::gallery
