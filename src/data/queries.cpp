/*
 * Wires each cached data query to the endpoint it reads: a fetcher coroutine asks the API source
 * for the answer and turns its payload into models, throwing MalformedRecord when that fails.
 * Lists, budgets, the yearly summary and the monthly transactions each get their own fetcher, and
 * DataQueries applies invalidation, reset and hold to the queries as a group.
 */
#include "queries.h"

#include <QDate>

namespace mirvo {
namespace {

// Records are read straight from the answer as it arrived, without a tree in between.
template<typename Model>
auto listFetcher(ApiSource api, QString path)
{
    // The fetcher owns its copies of the source and the path, and calls api() at each fetch rather
    // than once, so every fetch uses whatever the source yields at that time.
    return [api = std::move(api), path = std::move(path)]() -> QCoro::Task<QList<Model>> {
        const JsonDocument answer = co_await api()->fetch(path);
        co_return modelsFromJson<Model>(payloadOf(answer));
    };
}

}

MonthRange monthRange(const QString &monthKey)
{
    // Expects a key of the form YYYY-MM, with the year in characters 0–3 and the month in 5–6; for
    // February of a leap year, the range runs from YYYY-02-01 to YYYY-02-29.
    const int year = monthKey.mid(0, 4).toInt();
    const int month = monthKey.mid(5, 2).toInt();
    const int lastDay = QDate(year, month, 1).daysInMonth();
    return {monthKey + QStringLiteral("-01"), monthKey + QStringLiteral("-%1").arg(lastDay, 2, 10, QLatin1Char('0'))};
}

Budgets budgetsFromJson(JsonValue list)
{
    // Any other value, null included, fails the whole budget set; each entry must also be an
    // object with a text categoryId.
    if (!list.isList())
        throwMalformed("the budgets are not a list");
    Budgets budgets;
    list.forEachElement([&budgets](JsonValue entry) {
        const RecordReader budget(entry, "Budget");
        // A text amount is rejected here, even though readTruncatedInt would parse it; a real is
        // cut toward zero, so 1999.9 becomes 1999.
        if (!budget["monthlyCents"].isNumber())
            budget.fail("monthlyCents", "must be a number");
        budgets.insert(budget.requiredText("categoryId"), readTruncatedInt(budget["monthlyCents"]));
    });
    return budgets;
}

DataQueries::DataQueries(Clock &clock, ApiSource api)
    : accounts(clock, listFetcher<Account>(api, QStringLiteral("/api/v1/accounts")))
    , categories(clock, listFetcher<Category>(api, QStringLiteral("/api/v1/categories")))
    , budgets(clock,
              [api]() -> QCoro::Task<Budgets> {
                  const JsonDocument answer = co_await api()->fetch(QStringLiteral("/api/v1/budgets"));
                  co_return budgetsFromJson(payloadOf(answer));
              })
    , summary(clock,
              [api](int year) -> QCoro::Task<Summary> {
                  const QueryParams query{{QStringLiteral("year"), QString::number(year)}};
                  const JsonDocument answer = co_await api()->fetch(QStringLiteral("/api/v1/summary"), query);
                  co_return Summary::fromJson(payloadOf(answer));
              })
    , subscriptions(clock, listFetcher<Subscription>(api, QStringLiteral("/api/v1/subscriptions")))
    , transactions(clock,
                   [api](QString month) -> QCoro::Task<QList<Transaction>> {
                       const MonthRange range = monthRange(month);
                       // The month's first and last days bound the query, and at most
                       // kTransactionsLimit transactions are asked for.
                       const QueryParams query{{QStringLiteral("from"), range.from},
                                               {QStringLiteral("to"), range.to},
                                               {QStringLiteral("limit"), QString::number(kTransactionsLimit)}};
                       const JsonDocument answer = co_await api()->fetch(QStringLiteral("/api/v1/transactions"), query);
                       co_return modelsFromJson<Transaction>(payloadOf(answer));
                   })
    , audit(clock, listFetcher<AuditEntry>(api, QStringLiteral("/api/v1/me/audit")))
    , sessions(clock, listFetcher<SessionInfo>(api, QStringLiteral("/api/v1/me/sessions")))
{
}

void DataQueries::invalidateData()
{
    // Covers the six data queries; audit and sessions are left as they are.
    accounts.invalidate();
    transactions.invalidateAll();
    subscriptions.invalidate();
    summary.invalidateAll();
    budgets.invalidate();
    categories.invalidate();
}

void DataQueries::resetAll()
{
    // Unlike invalidateData, this also covers audit and sessions.
    accounts.reset();
    categories.reset();
    budgets.reset();
    summary.resetAll();
    subscriptions.reset();
    transactions.resetAll();
    audit.reset();
    sessions.reset();
}

void DataQueries::setHeld(bool held)
{
    // All eight queries get the same flag.
    accounts.setHeld(held);
    categories.setHeld(held);
    budgets.setHeld(held);
    summary.setHeld(held);
    subscriptions.setHeld(held);
    transactions.setHeld(held);
    audit.setHeld(held);
    sessions.setHeld(held);
}

}
