/*
 * Focuses a widget at its first Show event through a one-shot event filter parented to the widget.
 */
#include "initial_focus.h"

#include <QEvent>
#include <QWidget>

namespace mirvo {

namespace {

class FocusOnFirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget *>(watched)->setFocus(Qt::OtherFocusReason);
            // Dropping and deleting the filter lets later Show events pass untouched; returning
            // false lets Show reach the widget as usual.
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void focusWhenFirstShown(QWidget *control)
{
    control->installEventFilter(new FocusOnFirstShow(control));
}

} // namespace mirvo
