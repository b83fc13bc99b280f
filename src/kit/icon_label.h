#pragma once

#include "look/theme.h"

#include <QWidget>

namespace mirvo {

// A picture of an icon in a scheme colour, at a fixed size.
class IconLabel : public QWidget {
public:
    IconLabel(const QString &name, int size, ColorRole role, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    ColorRole m_role;
};

} // namespace mirvo
