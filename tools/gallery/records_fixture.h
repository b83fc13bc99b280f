#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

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

// A signed-in container of its own whose server, inside this process, answers a GET of each
// path given with its body as is, and everything else with 404. The user (GET /api/v1/me)
// has been fetched when it returns.
Container *signedInContainer(QHash<QString, QByteArray> answers);

// Runs the event loop until done() holds, for at most ten seconds.
void waitUntil(const std::function<bool()> &done);

// A window around a screen, as the application's window is: the screen's forms and dialogs
// then open over the whole window, floating button included.
QWidget *inWindow(QWidget *screen);

} // namespace mirvo::gallery
