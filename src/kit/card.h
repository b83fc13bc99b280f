#pragma once

#include "color/color_scheme.h"

#include <QFrame>

namespace mirvo {

// A flat card: 14-unit rounded corners on the low surface-container colour, no shadow, with
// 16 units of inner margin for whatever layout it holds.
class Card : public QFrame {
    Q_OBJECT

public:
    explicit Card(QWidget *parent = nullptr);

    void setColorRole(ColorRole role);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorRole m_role = ColorRole::surfaceContainerLow;
};

} // namespace mirvo
