#include "painted_button.h"

#include <QAbstractButton>

namespace mirvo {

void setUpPaintedButton(QAbstractButton &button, const PaintedButtonSetup &setup)
{
    if (!setup.text.isEmpty())
        button.setText(setup.text);
    button.setCheckable(setup.checkable);
    if (setup.textStyle)
        button.setFont(Theme::font(*setup.textStyle));
    button.setCursor(Qt::PointingHandCursor);
    button.setFocusPolicy(Qt::StrongFocus);
    button.setAttribute(Qt::WA_Hover);
}

} // namespace mirvo
