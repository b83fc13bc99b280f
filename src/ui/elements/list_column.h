#pragma once

class QLayout;
class QWidget;

namespace mirvo {

// The content of a list screen's scroll area: the list in a column at most maxWidth units
// wide, so that rows do not stretch across a wide window.
QWidget *listColumn(QLayout *list, int maxWidth);

} // namespace mirvo
