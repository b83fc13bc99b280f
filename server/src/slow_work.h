#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace mirvo::server {

// Threads of lower scheduling priority for CPU-heavy work (password hashing), so that a flood of
// sign-ins cannot take the processor from the quick requests of signed-in users.
class SlowWork {
public:
    explicit SlowWork(unsigned threads);
    SlowWork(const SlowWork &) = delete;
    SlowWork &operator=(const SlowWork &) = delete;
    ~SlowWork();

    // Runs `work` on one of the threads and waits for its result (or exception).
    template<typename Work>
    auto run(Work &&work)
    {
        std::packaged_task<decltype(work())()> task(std::forward<Work>(work));
        auto result = task.get_future();
        enqueue([&task] { task(); });
        return result.get();
    }

private:
    void enqueue(std::function<void()> job);
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace mirvo::server
