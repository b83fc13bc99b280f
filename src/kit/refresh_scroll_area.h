#pragma once

#include <QScrollArea>

class QTimer;
class QVariantAnimation;

namespace mirvo {

class PullIndicator;

// A scroll area that the user can pull down past its top to ask for fresh data: scrolling up
// with the wheel or touchpad while already at the top draws a ring down from the top edge,
// and far enough emits refreshRequested. F5 does the same from the keyboard. The ring turns
// briefly and goes; the area does not wait for the data.
class RefreshScrollArea : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kThreshold = 72; // units of pull that start a refresh

    explicit RefreshScrollArea(QWidget *parent = nullptr);

    // Starts the refresh as a completed pull would.
    void refresh();

signals:
    void refreshRequested();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPull(double pull);

    double m_pull = 0;
    PullIndicator *m_indicator;
    QTimer *m_release; // a pull that stops short springs back
    QTimer *m_done;
};

} // namespace mirvo
