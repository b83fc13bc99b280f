/*
 * Runs jobs queued by requests on a background thread that waits for work, takes the database lock
 * and drains the queue, oldest first. The queue has its own mutex, which is held only to push or
 * pop and never while a job runs, so a job may post further jobs.
 */
#include "deferred_work.h"

#include "database.h"

#include <iostream>

namespace mirvo::server {

DeferredWork::DeferredWork(Database &db)
    : m_db(db)
    , m_thread([this] { serve(); })
{
}

DeferredWork::~DeferredWork()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DeferredWork::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DeferredWork::runWaiting()
{
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(m_mutex);
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception &error) {
            std::cerr << "mirvo-server: work after an answer failed: " << error.what() << std::endl;
        }
    }
}

void DeferredWork::serve()
{
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(m_mutex);
            // m_mutex is released before the database lock is taken: post runs with the database
            // lock held and then takes m_mutex, so the reverse order would deadlock.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            stopping = m_stopping;
        }
        const std::lock_guard dbLock(m_db.mutex());
        runWaiting();
        if (stopping)
            return;
    }
}

} // namespace mirvo::server
