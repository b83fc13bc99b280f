#include "slow_work.h"

#include <sys/resource.h>
#include <unistd.h>

namespace mirvo::server {

namespace {

// On Linux a thread has a nice value of its own; nice 10 gets about a tenth of a core while
// normal threads want it.
constexpr int kNice = 10;

} // namespace

SlowWork::SlowWork(unsigned threads)
{
    for (unsigned i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { serve(); });
}

SlowWork::~SlowWork()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto &thread : m_threads)
        thread.join();
}

void SlowWork::enqueue(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SlowWork::serve()
{
    // Failing to lower the priority leaves the work at normal priority, which is still correct.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

} // namespace mirvo::server
