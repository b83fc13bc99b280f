#pragma once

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
