#pragma once

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace mirvo {

// Time as the program sees it. Injected everywhere time matters (token expiry, retry
// back-off, "today"), so tests can drive it instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;

    QDate today() const { return QDateTime::fromMSecsSinceEpoch(nowMs()).date(); }
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override { co_await QCoro::sleepFor(duration); }
};

}
