#pragma once

#include <QAbstractButton>

namespace mirvo {

// One destination of a navigation rail or bar: an icon (filled while selected, on a pill)
// and its label. Checkable, so assistive technology reads which destination is current.
class NavigationItem : public QAbstractButton {
    Q_OBJECT

public:
    // Stacked: the label under the icon (compact rail, bar). Inline: icon and label in one
    // row on a wide pill (extended rail).
    enum class Layout { stacked, inline_ };

    NavigationItem(const QString &iconName, const QString &label, QWidget *parent = nullptr);

    void setItemLayout(Layout layout);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    Layout m_layout = Layout::stacked;
};

} // namespace mirvo
