#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace mirvo {

// The transient notice at the bottom of the window, floating above the content: the default
// (inverse surface) colours for information, the error colour for failures. It closes by
// itself after four seconds and never waits for the user; a new notice replaces the one
// shown. The window may keep the bar clear of a bottom navigation bar by setting its dynamic
// property "mirvoBottomInset" (units).
class MessageBar : public QWidget {
    Q_OBJECT

public:
    enum class Kind { info, error };
    static constexpr int kDisplayMs = 4000;

    static MessageBar *show(QWidget *context, const QString &text, Kind kind = Kind::info);

    QString text() const;
    Kind kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MessageBar(QWidget *window, const QString &text, Kind kind);
    void place();

    Kind m_kind;
    QLabel *m_label;
    QTimer *m_timer;
};

} // namespace mirvo
