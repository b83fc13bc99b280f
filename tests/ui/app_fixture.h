/*
 * Shared harness for the screen tests. AppFixture builds a real Container that talks to a
 * FakeServer through the Qt HTTP transport, with an in-memory secret store and a test clock. It
 * optionally begins a stored session and then shows a MirvoApp window. Screen fixtures derive from
 * it, add replies on server, and read the current page, the visible message bar and the router
 * location. The constructor registers the /me reply and begins the session before the window
 * exists, so the window starts already signed in.
 */
#pragma once

#include "app/container.h"
#include "kit/message_bar.h"
#include "kit/modal_overlay.h"
#include "network/qt_http_transport.h"
#include "platform/router.h"
#include "secure_store/secure_store.h"
#include "support/fake_server.h"
#include "support/run_task.h"
#include "support/test_clock.h"
#include "ui/mirvo_app.h"
#include "ui/router_view.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <memory>

namespace mirvo::test {

// The user record that GET /api/v1/me returns by default.
inline Json userJson(const std::string &email = "maria@example.gr")
{
    return Json{{"id", "u1"}, {"email", email}, {"mfaEnabled", false}};
}

// A token reply shaped like the session the constructor begins, with a 900-second access lifetime.
inline Json tokenJson()
{
    return Json{{"accessToken", "access-1"}, {"refreshToken", "refresh-1"}, {"accessExpiresIn", 900}};
}

// The whole window against a fake server: a real container with an in-memory store, every
// location the router passes through recorded in order.
struct AppFixture {
    // Declared first so that it outlives the container and window, which may still hold requests
    // to it when the fixture is destroyed.
    FakeServer server;
    std::unique_ptr<Container> container;
    // Declared after container, so C++ destroys the window first, while the container it was built
    // from still exists.
    std::unique_ptr<MirvoApp> window;
    // Each router location, appended in order every time the router emits moved.
    QStringList locations;

    // With a stored session the start restores it through GET /api/v1/me.
    explicit AppFixture(bool storedSession, int width = 1200)
    {
        // Overlays open and close without animation, so tests can check for an overlay right after
        // a click or key press.
        ModalOverlay::setAnimationsEnabled(false);
        server.on("GET", "/api/v1/me", Reply::data(userJson()));
        ContainerOptions options;
        options.transport = std::make_shared<QtHttpTransport>();
        options.secretStore = std::make_unique<MemorySecretStore>();
        options.clock = std::make_unique<TestClock>();
        options.defaultServerUrl = server.url();
        options.buildNumber = QStringLiteral("1");
        container = std::make_unique<Container>(std::move(options));
        // runTask completes the session start before the window is built. Without a stored session
        // the app starts signed out.
        if (storedSession)
            runTask(container->tokens().beginSession({QStringLiteral("access-0"), QStringLiteral("refresh-0"), 900}));
        // Connected before the window exists, so the window's first navigation is recorded too.
        QObject::connect(&container->router(), &Router::moved, [this] { locations.append(router().location()); });
        window = std::make_unique<MirvoApp>(*container);
        // The width defaults to 1200 and can be set per fixture for layout-dependent tests. The
        // height is fixed at 800.
        window->resize(width, 800);
        window->show();
    }

    Router &router() { return container->router(); }
    // Null while the router view has no current page.
    QWidget *page() const { return window->view()->currentPage(); }
    template<typename T>
    T *pageAs() const
    {
        // Null when there is no page or it is not a T, so callers can wait on it in qWaitFor.
        return qobject_cast<T *>(page());
    }

    // The text of the message bar shown now, or an empty text.
    QString messageBarText() const
    {
        // Only the window's direct MessageBar children are searched, and the first visible one
        // wins.
        for (MessageBar *bar : window->findChildren<MessageBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }

    // Compares the router's current location exactly, so a nested or redirected location does not
    // count.
    bool settledAt(const QString &location) const { return container->router().location() == location; }
};

} // namespace mirvo::test
