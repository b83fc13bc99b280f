#pragma once

class QWidget;

namespace mirvo {
class Container;
}

namespace mirvo::gallery {

// A signed-in container whose server is a small answering machine inside this process (on
// 127.0.0.1), holding a realistic set of accounts, categories and budgets. Those three
// queries are loaded before the first picture, so every screen shows its data at once.
Container &recordsContainer();

// A window around a screen, as the application's window is: the screen's forms and dialogs
// then open over the whole window, floating button included.
QWidget *inWindow(QWidget *screen);

} // namespace mirvo::gallery
