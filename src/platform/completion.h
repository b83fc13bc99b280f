#pragma once

// Coroutines and GCC 12 (the compiler of Debian 12, which builds this program). Inside a
// coroutine, two kinds of expression go wrong when they appear in a co_await expression, so
// they are built as named locals before the co_await:
//
//   - a temporary of an aggregate (a struct without constructors, such as HttpRequest or
//     SessionTokens) passed to the awaited call is destroyed twice:
//         co_await sendHttp(transport, HttpRequest{...}, timeouts);      // double free
//         HttpRequest request{...};
//         co_await sendHttp(transport, std::move(request), timeouts);     // fine
//   - a braced initialiser list, such as a JSON object written Json{{"key", value}}, is
//     rejected ("array used as initializer").
//
// Temporaries of classes with constructors (QString, QStringLiteral, QList) are safe as
// arguments. Braced JSON objects are built in ordinary functions that the coroutine calls,
// never in the coroutine's body, so that no later edit moves one into a co_await.

#include <QObject>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace mirvo {

// A one-time event that any number of coroutines can wait for: the way several
// callers share the outcome of one piece of work that is already under way.
class Completion : public QObject {
    Q_OBJECT
public:
    void complete()
    {
        m_done = true;
        emit done();
    }

    QCoro::Task<> wait()
    {
        if (!m_done)
            co_await qCoro(this, &Completion::done);
    }

signals:
    void done();

private:
    bool m_done = false;
};

}
