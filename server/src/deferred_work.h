#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mirvo::server {

class Database;

// Work that a request leaves for after its answer, so that neither the answer nor its time depends
// on it. Every job needs the database, and whoever takes the database lock next runs the jobs
// waiting before anything else: a thread of its own when the server is quiet, or the next request.
// So any request that follows an answer sees the work that answer left, in the order it was left.
class DeferredWork {
public:
    explicit DeferredWork(Database &db);
    DeferredWork(const DeferredWork &) = delete;
    DeferredWork &operator=(const DeferredWork &) = delete;
    // Runs the jobs still waiting.
    ~DeferredWork();

    // Call with the database lock held.
    void post(std::function<void()> job);
    // Call with the database lock held: runs every job posted so far, oldest first. A failing job
    // is reported on stderr and does not keep the others from running.
    void runWaiting();

private:
    void serve();

    Database &m_db;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything it uses is there
};

} // namespace mirvo::server
