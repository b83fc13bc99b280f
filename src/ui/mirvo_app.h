#pragma once

#include <QWidget>

namespace mirvo {

class Container;

// The application root: the one window, titled "MIRVO", whose content the router chooses.
class MirvoApp : public QWidget {
    Q_OBJECT
public:
    explicit MirvoApp(Container &container, QWidget *parent = nullptr);

private:
    Container &m_container;
};

}
