#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace mirvo {

// A destination whose screen is not there yet: its own title bar with the destination's
// title and a centred note, plus whatever actions the destination already offers.
class PlaceholderScreen : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    // A back arrow in the title bar, for pages placed above another one.
    void setBackAction(std::function<void()> back);
    void addAction(QWidget *action);

private:
    QLabel *m_title;
    QHBoxLayout *m_titleBar;
    QVBoxLayout *m_actions;
};

} // namespace mirvo
