#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mirvo {

enum class QueryStatus { Loading, Data, Error };

class QueryBase;

// Keeps a query watched for as long as it lives; the watcher is told of every change.
// Owned by the widget (or object) that shows the query's state.
class QueryWatch {
public:
    QueryWatch() = default;
    QueryWatch(QueryBase &query, QObject *context, std::function<void()> onChange);
    QueryWatch(QueryWatch &&other) noexcept;
    QueryWatch &operator=(QueryWatch &&other) noexcept;
    ~QueryWatch();

private:
    void release();

    QPointer<QueryBase> m_query;
    QMetaObject::Connection m_connection;
};

// The part of a cached query that does not depend on its value: state, watchers,
// dropping and the retry schedule.
class QueryBase : public QObject {
    Q_OBJECT
public:
    // Waits between attempts after a retryable failure: 200 ms doubling up to 6.4 s.
    static constexpr int kMaxRetries = 10;
    static std::chrono::milliseconds retryDelay(int retry);

    explicit QueryBase(Clock &clock, QObject *parent = nullptr);

    QueryStatus status() const { return m_status; }
    bool isFetching() const { return m_fetching; }
    // The failure of the error state; screens describe it to the user.
    std::exception_ptr error() const { return m_error; }

    // Marks the result out of date: fetched again now when watched, else on the next
    // watch. The current data stays visible meanwhile.
    void invalidate();
    // Forgets the result altogether, as after a change of server or user.
    void reset();
    // A held query never fetches; when released, it fetches at once if it is watched and
    // out of date. Held while nobody is signed in, so no request goes out for nobody.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

signals:
    void changed();

protected:
    virtual QCoro::Task<bool> fetchOnce(int generation) = 0;
    virtual void clearData() = 0;
    virtual bool hasData() const = 0;
    int generation() const { return m_generation; }
    void publishData(); // the derived class has stored new data

private:
    friend class QueryWatch;
    void addWatcher();
    void removeWatcher();
    void startIfWanted();
    void start();
    QCoro::Task<> run(int generation);
    void fail(std::exception_ptr error);

    Clock &m_clock;
    QueryStatus m_status = QueryStatus::Loading;
    bool m_fetching = false;
    bool m_stale = true;
    bool m_held = false;
    int m_watchers = 0;
    int m_generation = 0;
    std::exception_ptr m_error;
};

// A cached query: fetches once, shares the result with every watcher, and fetches again
// only after it has been dropped. A result that arrives after the query was dropped or
// reset belongs to an older generation and is thrown away.
template<typename T>
class Query final : public QueryBase {
public:
    using Fetcher = std::function<QCoro::Task<T>()>;

    Query(Clock &clock, Fetcher fetcher, QObject *parent = nullptr)
        : QueryBase(clock, parent)
        , m_fetcher(std::move(fetcher))
    {
    }

    // The last result, while the status is Data.
    const T *data() const { return status() == QueryStatus::Data && m_data ? &*m_data : nullptr; }

protected:
    QCoro::Task<bool> fetchOnce(int generation) override
    {
        QPointer<QueryBase> self = this;
        T value = co_await m_fetcher();
        if (!self || generation != this->generation())
            co_return false;
        m_data = std::move(value);
        publishData();
        co_return true;
    }
    void clearData() override { m_data.reset(); }
    bool hasData() const override { return m_data.has_value(); }

private:
    Fetcher m_fetcher;
    std::optional<T> m_data;
};

// One query per key (a year, a month), created on first use and dropped one by one or all at once.
template<typename Key, typename T>
class QueryFamily {
public:
    using Fetcher = std::function<QCoro::Task<T>(Key)>;

    QueryFamily(Clock &clock, Fetcher fetcher)
        : m_clock(clock)
        , m_fetcher(std::move(fetcher))
    {
    }

    Query<T> &operator()(const Key &key)
    {
        auto &slot = m_queries[key];
        if (!slot) {
            slot = std::make_unique<Query<T>>(m_clock, [fetcher = m_fetcher, key] { return fetcher(key); });
            slot->setHeld(m_held);
        }
        return *slot;
    }

    void invalidateAll()
    {
        for (auto &entry : m_queries)
            entry.second->invalidate();
    }

    void resetAll()
    {
        for (auto &entry : m_queries)
            entry.second->reset();
    }

    // Holds or releases every key, those created later included.
    void setHeld(bool held)
    {
        m_held = held;
        for (auto &entry : m_queries)
            entry.second->setHeld(held);
    }

private:
    Clock &m_clock;
    Fetcher m_fetcher;
    bool m_held = false;
    std::map<Key, std::unique_ptr<Query<T>>> m_queries;
};

}
