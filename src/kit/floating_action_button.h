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
    // With a label the button is extended: the icon and the label side by side.
    FloatingActionButton(const QString &iconName, const QString &toolTip, QWidget *host, const QString &label = {});

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    int buttonWidth() const;

    QString m_iconName;
};

} // namespace mirvo
