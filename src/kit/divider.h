#pragma once

#include <QWidget>

namespace mirvo {

// A one-unit line in the outline-variant colour that separates parts of a card or a list,
// horizontal unless made vertical.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
};

} // namespace mirvo
