#include "mirvo_app.h"

#include "app/container.h"
#include "router_view.h"
#include "routes.h"

#include <QVBoxLayout>

namespace mirvo {

MirvoApp::MirvoApp(Container &container, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MIRVO"));
    setMinimumSize(360, 480);
    resize(1100, 760);
    installRoutes(container);
    Router &router = container.router();
    // The table never chains redirects; a loop would be a fault of the table itself.
    connect(&router, &Router::redirectLimitExceeded, this,
            [](const QString &location) { qFatal("Redirect loop from %s", qPrintable(location)); });
    m_view
        = new RouterView(router, shellDestinations(), [&container](const QString &location, const QVariant &moveData) {
              return buildPage(container, location, moveData);
          });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    router.go(routes::kDashboard);
}

} // namespace mirvo
