#include "queries.h"

#include <QDate>

namespace mirvo {
namespace {

template<typename Model>
auto listFetcher(ApiSource api, QString path)
{
    return [api = std::move(api), path = std::move(path)]() -> QCoro::Task<QList<Model>> {
        co_return modelsFromJson<Model>(co_await api()->get(path));
    };
}

}

MonthRange monthRange(const QString &monthKey)
{
    const int year = monthKey.mid(0, 4).toInt();
    const int month = monthKey.mid(5, 2).toInt();
    const int lastDay = QDate(year, month, 1).daysInMonth();
    return {monthKey + QStringLiteral("-01"), monthKey + QStringLiteral("-%1").arg(lastDay, 2, 10, QLatin1Char('0'))};
}

Budgets budgetsFromJson(const Json &list)
{
    if (!list.is_array())
        throwMalformed("the budgets are not a list");
    Budgets budgets;
    for (const Json &entry : list) {
        const RecordReader budget(entry, "Budget");
        if (!budget["monthlyCents"].is_number())
            budget.fail("monthlyCents", "must be a number");
        budgets.insert(budget.requiredText("categoryId"), readTruncatedInt(budget["monthlyCents"]));
    }
    return budgets;
}

DataQueries::DataQueries(Clock &clock, ApiSource api)
    : accounts(clock, listFetcher<Account>(api, QStringLiteral("/api/v1/accounts")))
    , categories(clock, listFetcher<Category>(api, QStringLiteral("/api/v1/categories")))
    , budgets(clock,
              [api]() -> QCoro::Task<Budgets> {
                  co_return budgetsFromJson(co_await api()->get(QStringLiteral("/api/v1/budgets")));
              })
    , summary(clock,
              [api](int year) -> QCoro::Task<Summary> {
                  const QueryParams query{{QStringLiteral("year"), QString::number(year)}};
                  co_return Summary::fromJson(co_await api()->get(QStringLiteral("/api/v1/summary"), query));
              })
    , subscriptions(clock, listFetcher<Subscription>(api, QStringLiteral("/api/v1/subscriptions")))
    , transactions(clock,
                   [api](QString month) -> QCoro::Task<QList<Transaction>> {
                       const MonthRange range = monthRange(month);
                       const QueryParams query{{QStringLiteral("from"), range.from},
                                               {QStringLiteral("to"), range.to},
                                               {QStringLiteral("limit"), QString::number(kTransactionsLimit)}};
                       co_return modelsFromJson<Transaction>(
                           co_await api()->get(QStringLiteral("/api/v1/transactions"), query));
                   })
    , audit(clock, listFetcher<AuditEntry>(api, QStringLiteral("/api/v1/me/audit")))
    , sessions(clock, listFetcher<SessionInfo>(api, QStringLiteral("/api/v1/me/sessions")))
{
}

void DataQueries::invalidateData()
{
    accounts.invalidate();
    transactions.invalidateAll();
    subscriptions.invalidate();
    summary.invalidateAll();
    budgets.invalidate();
    categories.invalidate();
}

void DataQueries::resetAll()
{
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
