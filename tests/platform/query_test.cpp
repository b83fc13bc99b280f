/*
 * Drives Query and QueryFamily with a test clock and coroutine fetchers to check caching, sharing,
 * refetching, retry with back-off and error handling. A fetch starts once a QueryWatch is
 * attached, watchers share its result, and invalidate or reset decide whether the old value stays
 * readable while the next fetch runs. Gated fetchers let a test choose exactly when a fetch
 * finishes, and the clock keeps a list of the back-off sleeps it was asked for.
 */
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/query.h"

#include "support/test_clock.h"

#include <QTest>

using namespace mirvo;
using namespace mirvo::test;
using namespace std::chrono_literals;

class QueryTest : public QObject {
    Q_OBJECT

    TestClock clock;
    // Counts fetcher calls; init zeroes it before each test so counts compare per test.
    int fetches = 0;

    // Holds fetches back until the test releases them; released gates stay alive until
    // their waiters have resumed.
    struct Gate {
        // Completions already released; coroutines may still be suspended on them, so destroying
        // them on release would leave those waiters with a freed object.
        std::vector<std::unique_ptr<Completion>> used;
        std::unique_ptr<Completion> open = std::make_unique<Completion>();
        void release()
        {
            open->complete();
            // A fresh completion replaces the released one so the next fetch waits again.
            used.push_back(std::exchange(open, std::make_unique<Completion>()));
        }
    };

    // Real fetches never finish in the same turn of the event loop that started them.
    static QCoro::Task<> nextTurn() { co_await QCoro::sleepFor(0ms); }

private slots:
    void init() { fetches = 0; }

    void watchersShareOneFetchAndRevisitsCostNothing()
    {
        Query<int> query(clock, [this]() -> QCoro::Task<int> {
            // Waiting one turn keeps the status at Loading long enough for both watchers to attach
            // before data arrives.
            co_await nextTurn();
            co_return ++fetches;
        });
        QCOMPARE(query.status(), QueryStatus::Loading);
        int seen = 0;
        {
            QueryWatch first(query, this, [&] { ++seen; });
            QueryWatch second(query, this, [&] { ++seen; });
            QTRY_COMPARE(query.status(), QueryStatus::Data);
        }
        // Attached after the data arrived and after both earlier watchers are gone; the cached
        // value is served without a second fetch.
        QueryWatch again(query, this, [] {});
        QCOMPARE(fetches, 1);
        QCOMPARE(*query.data(), 1);
        // Each of the two earlier watchers was notified once, when the data arrived.
        QCOMPARE(seen, 2);
    }

    void droppingAWatchedQueryRefetchesKeepingTheOldData()
    {
        Gate gate;
        Query<int> query(clock, [&]() -> QCoro::Task<int> {
            const int attempt = ++fetches;
            // Takes the gate that is current when the fetch starts, so a later release opens only
            // this fetch.
            Completion *open = gate.open.get();
            co_await open->wait();
            co_return attempt;
        });
        QueryWatch watch(query, this, [] {});
        gate.release();
        QTRY_COMPARE(query.status(), QueryStatus::Data);
        // With a watcher attached, invalidate starts a refetch at once and the previous value
        // stays readable meanwhile.
        query.invalidate();
        QVERIFY(query.isFetching());
        QCOMPARE(*query.data(), 1);
        gate.release();
        QTRY_COMPARE(*query.data(), 2);
    }

    void droppingAnUnwatchedQueryWaitsForTheNextWatcher()
    {
        Query<int> query(clock, [this]() -> QCoro::Task<int> {
            co_await nextTurn();
            co_return ++fetches;
        });
        {
            QueryWatch watch(query, this, [] {});
            QTRY_COMPARE(query.status(), QueryStatus::Data);
        }
        // No watcher is attached, so invalidate starts nothing; the refetch begins when the next
        // watch attaches.
        query.invalidate();
        QVERIFY(!query.isFetching());
        QCOMPARE(*query.data(), 1);
        QueryWatch watch(query, this, [] {});
        QTRY_COMPARE(*query.data(), 2);
    }

    void resultOfADroppedFetchIsDiscarded()
    {
        Gate gate;
        int answered = 0;
        Query<int> query(clock, [&]() -> QCoro::Task<int> {
            const int attempt = ++fetches;
            Completion *open = gate.open.get();
            co_await open->wait();
            ++answered;
            co_return attempt;
        });
        QueryWatch watch(query, this, [] {});
        // The first fetch keeps the old gate to itself, while the refetch started by invalidate
        // takes the new one.
        auto firstGate = std::exchange(gate.open, std::make_unique<Completion>());
        query.invalidate(); // the second fetch now waits on the new gate
        firstGate->complete();
        // The first fetch did finish, but it belongs to an invalidated request, so its value is
        // not published and the status stays Loading.
        QTRY_COMPARE(answered, 1);
        QCOMPARE(query.status(), QueryStatus::Loading);
        QVERIFY(query.isFetching());
        gate.release();
        QTRY_COMPARE(query.status(), QueryStatus::Data);
        QCOMPARE(*query.data(), 2);
    }

    void retriesRetryableFailuresWithBackOff()
    {
        Query<int> query(clock, [this]() -> QCoro::Task<int> {
            ++fetches;
            throw RetryableError("no connection");
            // The unreachable co_return makes the lambda a coroutine, so the throw surfaces
            // through the task rather than at the call.
            co_return 0;
        });
        const auto sleepsBefore = clock.sleeps().size();
        QueryWatch watch(query, this, [] {});
        QTRY_COMPARE(query.status(), QueryStatus::Error);
        const std::vector<std::chrono::milliseconds> sleeps(clock.sleeps().begin() + sleepsBefore,
                                                            clock.sleeps().end());
        // Delays start at 200 ms and double on each retry up to a cap of 6400 ms: 200, 400, 800,
        // 1600, 3200, then 6400 five times, ten retries after the first try, hence 11 fetches.
        const std::vector<std::chrono::milliseconds> expected{200ms,  400ms,  800ms,  1600ms, 3200ms,
                                                              6400ms, 6400ms, 6400ms, 6400ms, 6400ms};
        QCOMPARE(sleeps, expected);
        QCOMPARE(fetches, 11);
        try {
            // The last failure is kept as an exception pointer and rethrown here to check its type
            // and message.
            std::rethrow_exception(query.error());
        } catch (const RetryableError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "no connection");
        }
    }

    void runtimeErrorsFailAtOnce()
    {
        Query<int> query(clock, [this]() -> QCoro::Task<int> {
            ++fetches;
            // Not a RetryableError, so the query fails after one fetch with no sleep and no data.
            throw std::logic_error("a record without an id");
            co_return 0;
        });
        const auto sleepsBefore = clock.sleeps().size();
        QueryWatch watch(query, this, [] {});
        QTRY_COMPARE(query.status(), QueryStatus::Error);
        QCOMPARE(fetches, 1);
        QCOMPARE(clock.sleeps().size(), sleepsBefore);
        QCOMPARE(query.data(), nullptr);
    }

    void manualRetryAfterAnErrorShowsLoadingThenData()
    {
        bool failing = true;
        Query<int> query(clock, [&]() -> QCoro::Task<int> {
            co_await nextTurn();
            if (failing)
                throw std::logic_error("broken");
            co_return 7;
        });
        QueryWatch watch(query, this, [] {});
        QTRY_COMPARE(query.status(), QueryStatus::Error);
        failing = false;
        // After an error, invalidate sets the status back to Loading synchronously, before the new
        // fetch finishes.
        query.invalidate();
        QCOMPARE(query.status(), QueryStatus::Loading);
        QTRY_COMPARE(query.status(), QueryStatus::Data);
        QCOMPARE(*query.data(), 7);
    }

    void resetForgetsTheData()
    {
        Query<int> query(clock, [this]() -> QCoro::Task<int> {
            co_await nextTurn();
            co_return ++fetches;
        });
        QueryWatch watch(query, this, [] {});
        QTRY_COMPARE(query.status(), QueryStatus::Data);
        // Unlike invalidate, reset drops the value, so data is null until the refetch delivers 2.
        query.reset();
        QCOMPARE(query.status(), QueryStatus::Loading);
        QCOMPARE(query.data(), nullptr);
        QTRY_COMPARE(query.status(), QueryStatus::Data);
        QCOMPARE(*query.data(), 2);
    }

    void familyKeepsOneQueryPerKey()
    {
        QList<int> asked;
        // The fetcher receives the key; family(key) is called repeatedly below and must reach the
        // same query for a key each time.
        QueryFamily<int, int> family(clock, [&](int year) -> QCoro::Task<int> {
            asked.append(year);
            co_return year * 10;
        });
        {
            QueryWatch a(family(2025), this, [] {});
            QueryWatch b(family(2026), this, [] {});
            QTRY_COMPARE(family(2026).status(), QueryStatus::Data);
        }
        // 2025 was fetched in the first block, so watching it again asks the fetcher nothing new.
        QueryWatch back(family(2025), this, [] {});
        QCOMPARE(*family(2025).data(), 20250);
        QCOMPARE(asked, (QList<int>{2025, 2026}));
        // Only 2025 has a watcher at this point, so only it is fetched again, making three
        // requests in all.
        family.invalidateAll();
        QTRY_COMPARE(asked.size(), 3);
        QCOMPARE(asked.last(), 2025);
    }
};

QTEST_GUILESS_MAIN(QueryTest)
#include "query_test.moc"
