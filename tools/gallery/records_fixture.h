#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace mirvo {
class Container;
class QueryBase;
}

namespace mirvo::gallery {

// A signed-in container whose server is a small answering machine inside this process (on
// 127.0.0.1), holding a realistic set of accounts, categories and budgets. Those three
// queries are loaded before the first picture, so every screen shows its data at once.
Container &recordsContainer();

// Answers GET path (whatever its query) with data in the server's envelope from now on.
void answerGet(const QString &path, const QByteArray &data);

// Watches the query until it has loaded (or failed), so a scene shows it at once.
void preload(QueryBase &query);

// A window around a screen, as the application's window is: the screen's forms and dialogs
// then open over the whole window, floating button included.
QWidget *inWindow(QWidget *screen);

} // namespace mirvo::gallery
