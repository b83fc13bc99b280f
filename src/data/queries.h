#pragma once

#include "core/api.h"
#include "data/models.h"
#include "platform/query.h"

#include <QHash>
#include <QList>
#include <QString>

namespace mirvo {

// Category id → monthly budget in cents.
using Budgets = QHash<QString, qint64>;

// The first and last day of a month key "yyyy-MM", as the transactions endpoint wants them.
struct MonthRange {
    QString from;
    QString to;
};
MonthRange monthRange(const QString &monthKey);

// Reads the budgets list: fractions dropped toward zero, a later entry replacing an earlier one.
Budgets budgetsFromJson(JsonValue list);

// The eight cached queries of the signed-in user's data. Screens watch them; the
// repository drops them after a change the server accepted.
class DataQueries {
public:
    static constexpr int kTransactionsLimit = 1000;

    DataQueries(Clock &clock, ApiSource api);

    Query<QList<Account>> accounts;
    Query<QList<Category>> categories;
    Query<Budgets> budgets;
    QueryFamily<int, Summary> summary; // by year
    Query<QList<Subscription>> subscriptions;
    QueryFamily<QString, QList<Transaction>> transactions; // by month "yyyy-MM"
    Query<QList<AuditEntry>> audit;
    Query<QList<SessionInfo>> sessions;

    // Drops every query of the user's records; the security history and devices stay.
    void invalidateData();
    // Forgets every result: the session ended or the server changed.
    void resetAll();
    // While held, no query fetches; released, the watched ones fetch what they lack.
    void setHeld(bool held);
};

}
