#pragma once

#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QLabel;

namespace mirvo {

class NavigationItem;

// The destinations of the main window, one of them current. NavigationRail shows them down
// the side of wide windows, NavigationBar along the bottom of narrow ones; both report the
// user's choice through currentChanged and never change the content themselves.
class NavigationDestinations : public QWidget {
    Q_OBJECT

public:
    // Returns the destination's index; the first one added starts current.
    int addDestination(const QString &iconName, const QString &label);
    int currentIndex() const;
    void setCurrentIndex(int index);
    NavigationItem *item(int index) const;
    int count() const;

signals:
    // The user picked a destination (also when picking the current one again, which screens
    // use to return to the destination's first page).
    void destinationActivated(int index);
    void currentChanged(int index);

protected:
    explicit NavigationDestinations(QWidget *parent);
    virtual void placeItem(NavigationItem *item) = 0;

    QButtonGroup *m_group;
};

// The side rail: compact (80 units, the icons alone, each label as its tooltip) or extended
// (240 units, labels beside the icons, with a heading on top).
class NavigationRail : public NavigationDestinations {
    Q_OBJECT

public:
    explicit NavigationRail(QWidget *parent = nullptr);

    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }
    void setHeading(const QString &heading);
    QSize sizeHint() const override;

protected:
    void placeItem(NavigationItem *item) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_items;
    QLabel *m_heading;
    bool m_extended = false;
};

// The bottom bar: 80 units high, destinations sharing the width.
class NavigationBar : public NavigationDestinations {
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void placeItem(NavigationItem *item) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_items;
};

} // namespace mirvo
