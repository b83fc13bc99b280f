#pragma once

#include <QWidget>

namespace mirvo {

class Container;
class RouterView;

// The application root: the one window, titled "MIRVO", whose content the router chooses.
class MirvoApp : public QWidget {
    Q_OBJECT

public:
    // Installs the route table and makes the first move, to "/", which the redirect turns
    // into the splash page while the session is being restored.
    explicit MirvoApp(Container &container, QWidget *parent = nullptr);

    RouterView *view() const { return m_view; }

private:
    RouterView *m_view;
};

} // namespace mirvo
