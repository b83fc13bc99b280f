#pragma once

#include <QObject>

class QApplication;

namespace mirvo {

// Whether the operating system asks applications for a dark appearance, and when that
// changes. Windows: the "apps use light theme" setting, re-read whenever Windows announces a
// theme change. Elsewhere: the desktop portal's colour-scheme setting when a portal answers,
// otherwise whether the platform's own palette is dark.
class SystemDarkMode : public QObject {
    Q_OBJECT

public:
    explicit SystemDarkMode(QApplication &app);

    bool prefersDark() const { return m_dark; }

signals:
    void changed(bool dark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update(bool dark);

    bool m_dark = false;
};

} // namespace mirvo
