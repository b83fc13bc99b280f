#pragma once

#include "color/color_scheme.h"

#include <QWidget>

class QVariantAnimation;

namespace mirvo {

// The indeterminate circular progress indicator, turning while it is shown. Screens centre it
// while a query loads; buttons use an 18-unit one for their busy state.
class ProgressRing : public QWidget {
    Q_OBJECT

public:
    explicit ProgressRing(int diameter = 40, QWidget *parent = nullptr);

    void setColorRole(ColorRole role);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    ColorRole m_role = ColorRole::primary;
    QVariantAnimation *m_animation;
};

// The shared turning phase for rings that live inside other controls.
QVariantAnimation *createSpinnerAnimation(QWidget *owner);

} // namespace mirvo
