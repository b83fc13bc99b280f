#pragma once

class QWidget;

namespace mirvo {

// Gives a control the keyboard focus the first time it is shown, so that typing can start at
// once, and never again: restoring a minimised window, or coming back to a page that was
// kept, leaves the focus where the user left it. A modal overlay opened around the control
// leaves it the focus too.
void focusWhenFirstShown(QWidget *control);

} // namespace mirvo
