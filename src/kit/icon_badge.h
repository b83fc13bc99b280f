#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace mirvo {

// A circle filled with a colour at 15 % opacity holding an icon in that colour: the leading
// badge of list rows (transactions, categories, subscriptions).
class IconBadge : public QWidget {
    Q_OBJECT

public:
    IconBadge(const QString &iconName, const QColor &color, int diameter = 40, int iconSize = 20,
              QWidget *parent = nullptr);

    void setIcon(const QString &iconName, const QColor &color);

    // The same picture for item delegates that paint rows themselves.
    static void paint(QPainter &painter, const QRectF &circle, const QString &iconName, const QColor &color,
                      int iconSize = 20);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QColor m_color;
    int m_iconSize;
};

} // namespace mirvo
