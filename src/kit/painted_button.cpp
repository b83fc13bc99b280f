#include "painted_button.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace mirvo {

namespace {

// Qt's buttons take Space but leave Enter to their parents, where a screen has nobody to take
// it: a desktop user who reaches a button with Tab expects Enter to press it as Space does.
class EnterPresses : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

QObject *enterPresses()
{
    static auto *filter = new EnterPresses;
    return filter;
}

} // namespace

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
    button.installEventFilter(enterPresses());
}

} // namespace mirvo
