#pragma once

#include "platform/clock.h"

#include <vector>

namespace mirvo::test {

// A clock whose time stands still unless a test moves it, and whose sleeps return at
// once (after a turn of the event loop) while recording how long they were asked to be.
class TestClock final : public Clock {
public:
    explicit TestClock(qint64 nowMs = 1'765'000'000'000)
        : m_nowMs(nowMs)
    {
    }

    qint64 nowMs() const override { return m_nowMs; }
    void setNowMs(qint64 nowMs) { m_nowMs = nowMs; }

    QCoro::Task<> sleep(std::chrono::milliseconds duration) override
    {
        m_sleeps.push_back(duration);
        m_nowMs += duration.count();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }

    const std::vector<std::chrono::milliseconds> &sleeps() const { return m_sleeps; }

private:
    qint64 m_nowMs;
    std::vector<std::chrono::milliseconds> m_sleeps;
};

}
