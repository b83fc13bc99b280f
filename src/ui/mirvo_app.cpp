#include "mirvo_app.h"

#include "app/container.h"
#include "kit/modal_overlay.h"
#include "router_view.h"
#include "routes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace mirvo {

MirvoApp::MirvoApp(Container &container, QWidget *parent)
    : QWidget(parent)
    , m_router(container.router())
{
    setWindowTitle(QStringLiteral("MIRVO"));
    setMinimumSize(360, 480);
    resize(1100, 760);
    // A dialog or sheet open when the session ends answers as dismissed, before the redirect
    // builds the sign-in page, so that nothing of the old session stays above it. Connected
    // ahead of the routes for that order.
    connect(&container.authListenable(), &AuthListenable::notified, this, [this, &container] {
        const bool signedIn = container.auth().state().status == AuthStatus::signedIn;
        if (m_signedIn && !signedIn)
            ModalOverlay::dismissAll(this);
        m_signedIn = signedIn;
    });
    installRoutes(container);
    // The table never chains redirects; a loop would be a fault of the table itself.
    connect(&m_router, &Router::redirectLimitExceeded, this,
            [](const QString &location) { qFatal("Redirect loop from %s", qPrintable(location)); });
    m_view = new RouterView(m_router, shellDestinations(),
                            [&container](const QString &location, const QVariant &moveData) {
                                return buildPage(container, location, moveData);
                            });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, &MirvoApp::goBack);
    // The mouse's back button is pressed over whatever control is under it, and some (text
    // fields) keep every press; the application sees them all first.
    qApp->installEventFilter(this);
    m_router.go(routes::kDashboard);
}

bool MirvoApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton
        && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        goBack();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MirvoApp::goBack()
{
    // An open dialog or sheet keeps the page under it in place; Escape is its way back.
    if (findChild<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    m_router.back();
}

} // namespace mirvo
