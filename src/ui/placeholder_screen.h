#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;

namespace mirvo {

// A destination whose screen is not there yet: its own title bar with the destination's
// title and a centred note.
class PlaceholderScreen : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    // A back arrow in the title bar, for pages placed above another one.
    void setBackAction(std::function<void()> back);

private:
    QLabel *m_title;
    QHBoxLayout *m_titleBar;
};

} // namespace mirvo
