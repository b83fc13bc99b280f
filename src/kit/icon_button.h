#pragma once

#include "color/color_scheme.h"

#include <QAbstractButton>

namespace mirvo {

// A round 40-unit button that shows only an icon, such as the eye toggle of a password field
// or the arrows of the date picker. Its tooltip is also its accessible name. Checkable icon
// buttons may show another icon while checked.
class IconButton : public QAbstractButton {
    Q_OBJECT

public:
    IconButton(const QString &iconName, const QString &toolTip, QWidget *parent = nullptr);

    void setIconName(const QString &name);
    void setCheckedIconName(const QString &name);
    void setColorRole(ColorRole role);
    void setIconSize(int size);
    void setToolTipText(const QString &toolTip);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QString m_checkedIconName;
    ColorRole m_role = ColorRole::onSurfaceVariant;
    int m_iconSize = 24;
};

} // namespace mirvo
