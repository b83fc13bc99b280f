#pragma once

#include <QAbstractButton>

namespace mirvo {

// The floating button of a screen's main action (a plus that adds a record): 56 units, on the
// primary container colour, kept at the bottom-right corner of the widget it floats over,
// above a bottom navigation bar when the window reports one ("mirvoBottomInset"). Its tooltip
// is its accessible name.
class FloatingActionButton : public QAbstractButton {
    Q_OBJECT

public:
    FloatingActionButton(const QString &iconName, const QString &toolTip, QWidget *host);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QString m_iconName;
};

} // namespace mirvo
