#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace mirvo {

// How the rail and the bar show one destination.
struct ShellDestination {
    QString label;
    QString icon;
};

class NavigationBar;
class NavigationDestinations;
class NavigationRail;
class Router;

// The frame of the signed-in window: the current destination's content with the navigation
// between the five destinations, a rail at the left from 800 units of width (with labels
// from 1100), a bar at the bottom below 800. The content widget stays the same across every
// change of layout, so no screen loses its state when the window is resized.
class AppShell : public QWidget {
    Q_OBJECT

public:
    // Window widths, not the rail's own (those are the kit's metrics).
    static constexpr int kMinWindowWidthForRail = 800;
    static constexpr int kMinWindowWidthForRailLabels = 1100;

    // Takes ownership of content, which shows the current destination.
    AppShell(Router &router, const QList<ShellDestination> &destinations, QWidget *content, QWidget *parent = nullptr);

    NavigationRail *rail() const { return m_rail; }
    NavigationBar *bar() const { return m_bar; }
    QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addDestinations(NavigationDestinations *navigation, const QList<ShellDestination> &destinations);
    void go(int index);
    void followRouter();
    void arrange(int width);
    // Message bars float above the bottom bar, never over it.
    void keepMessagesClearOfTheBar();

    Router &m_router;
    QWidget *m_content;
    QWidget *m_side;
    QLabel *m_brand;
    NavigationRail *m_rail;
    QFrame *m_divider;
    NavigationBar *m_bar;
};

} // namespace mirvo
