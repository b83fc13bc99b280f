/*
 * Tracks the lifecycle of cached queries: a QueryWatch counts as a watcher and forwards changed,
 * and a watched, stale, unheld query starts run, which retries retryable failures with a back-off.
 * A generation number, bumped by invalidate, tells a late result or retry that it is outdated.
 */
#include "query.h"

#include "platform/errors.h"

#include <algorithm>

namespace mirvo {
QueryWatch::QueryWatch(QueryBase &query, QObject *context, std::function<void()> onChange)
    : m_query(&query)
    , m_connection(QObject::connect(&query, &QueryBase::changed, context, std::move(onChange)))
{
    query.addWatcher();
}

QueryWatch::QueryWatch(QueryWatch &&other) noexcept
    : m_query(std::exchange(other.m_query, nullptr))
    , m_connection(std::exchange(other.m_connection, {}))
{
}

QueryWatch &QueryWatch::operator=(QueryWatch &&other) noexcept
{
    if (this != &other) {
        release();
        m_query = std::exchange(other.m_query, nullptr);
        m_connection = std::exchange(other.m_connection, {});
    }
    return *this;
}

QueryWatch::~QueryWatch()
{
    release();
}

void QueryWatch::release()
{
    QObject::disconnect(m_connection);
    // The QPointer is null once the query is destroyed, so no count is touched on a destroyed
    // query.
    if (m_query)
        m_query->removeWatcher();
    m_query = nullptr;
}

std::chrono::milliseconds QueryBase::retryDelay(int retry)
{
    // The shift stops at 5, so delays run 200, 400, 800, 1600, 3200, then 6400 ms for every later
    // retry.
    return std::chrono::milliseconds(std::min(200 << std::min(retry, 5), 6400));
}

QueryBase::QueryBase(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void QueryBase::addWatcher()
{
    ++m_watchers;
    startIfWanted();
}

void QueryBase::removeWatcher()
{
    // A fetch under way goes on and the data stays; only a new start waits for a watcher.
    --m_watchers;
}

void QueryBase::invalidate()
{
    // A run under way still carries the old number, so it drops its result; clearing m_fetching
    // lets a new run start at once.
    ++m_generation;
    m_stale = true;
    m_fetching = false;
    // An error is not kept on screen while its retry runs: there is nothing older to show.
    if (m_status == QueryStatus::Error) {
        m_status = QueryStatus::Loading;
        emit changed();
    }
    startIfWanted();
}

void QueryBase::reset()
{
    clearData();
    m_error = nullptr;
    const bool wasLoading = m_status == QueryStatus::Loading;
    m_status = QueryStatus::Loading;
    // Status is Loading now, so invalidate below does not emit a second time.
    if (!wasLoading)
        emit changed();
    invalidate();
}

void QueryBase::setHeld(bool held)
{
    m_held = held;
    startIfWanted();
}

void QueryBase::startIfWanted()
{
    if (!m_held && m_watchers > 0 && m_stale && !m_fetching)
        start();
}

void QueryBase::start()
{
    m_stale = false;
    m_fetching = true;
    run(m_generation);
}

QCoro::Task<> QueryBase::run(int generation)
{
    QPointer<QueryBase> self = this;
    for (int retry = 0;; ++retry) {
        std::exception_ptr failure;
        try {
            co_await fetchOnce(generation);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        // Once the query is destroyed or invalidated, this run no longer owns its state: a newer
        // run or nobody does.
        if (!self || generation != m_generation)
            co_return;
        bool retryable = false;
        try {
            std::rethrow_exception(failure);
        } catch (const RetryableError &) {
            retryable = true;
        } catch (...) {
        }
        // With kMaxRetries at 10, that is 11 attempts and 10 waits before the error is published.
        if (!retryable || retry == kMaxRetries) {
            fail(failure);
            co_return;
        }
        co_await m_clock.sleep(retryDelay(retry));
        if (!self || generation != m_generation)
            co_return;
    }
}

void QueryBase::publishData()
{
    m_fetching = false;
    m_status = QueryStatus::Data;
    m_error = nullptr;
    emit changed();
}

void QueryBase::fail(std::exception_ptr error)
{
    m_fetching = false;
    m_status = QueryStatus::Error;
    m_error = error;
    emit changed();
}

}
