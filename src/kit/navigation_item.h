#pragma once

#include <QAbstractButton>

class QPainter;

namespace mirvo {

// One destination of a navigation rail or bar: an icon (filled while selected, on a pill)
// and its label. Checkable, so assistive technology reads which destination is current.
class NavigationItem : public QAbstractButton {
    Q_OBJECT

public:
    // Stacked: the label under the icon (bar). Inline: icon and label in one row on a wide
    // pill (extended rail). Icon only: the label is left to the tooltip and to assistive
    // technology (compact rail).
    enum class Layout { stacked, inline_, iconOnly };

    NavigationItem(const QString &iconName, const QString &label, QWidget *parent = nullptr);

    void setItemLayout(Layout layout);
    Layout itemLayout() const { return m_layout; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintLabel(QPainter &painter, const QRectF &labelRect, const QColor &color);

    QString m_iconName;
    Layout m_layout = Layout::stacked;
};

} // namespace mirvo
