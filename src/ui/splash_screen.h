#pragma once

#include <QWidget>

namespace mirvo {

// Shown while the session is being restored: an empty page with a progress ring in its centre.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);
};

} // namespace mirvo
