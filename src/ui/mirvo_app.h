#pragma once

#include <QWidget>

namespace mirvo {

class Container;
class Router;
class RouterView;

// The application root: the one window, titled "MIRVO", whose content the router chooses.
// It owns what belongs to the window as a whole: the system back action (Alt+Left, the
// mouse's back button), which goes back within the current destination like a title bar's
// arrow, and the end of a session, which closes every open dialog and sheet.
class MirvoApp : public QWidget {
    Q_OBJECT

public:
    // Installs the route table and makes the first move, to "/", which the redirect turns
    // into the splash page while the session is being restored.
    explicit MirvoApp(Container &container, QWidget *parent = nullptr);

    RouterView *view() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goBack();

    Router &m_router;
    RouterView *m_view;
    bool m_signedIn = false;
};

} // namespace mirvo
