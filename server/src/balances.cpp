#include "balances.h"

#include "database.h"

namespace mirvo::server {

std::map<std::int64_t, std::int64_t> accountBalances(Database &db, std::int64_t userId, const std::string &today)
{
    std::map<std::int64_t, std::int64_t> balances;
    auto row = db.query(
        "SELECT a.id, a.opening_balance_cents"
        " + COALESCE((SELECT SUM(CASE t.type WHEN 'income' THEN t.amount_cents ELSE -t.amount_cents END)"
        "    FROM transactions t WHERE t.account_id = a.id AND t.date > a.opening_balance_date AND t.date <= ?1), 0)"
        " + COALESCE((SELECT SUM(t.amount_cents) FROM transactions t WHERE t.to_account_id = a.id"
        "    AND t.type = 'transfer' AND t.date > a.opening_balance_date AND t.date <= ?1), 0)"
        " FROM accounts a WHERE a.user_id = ?2",
        today, userId);
    while (row.step())
        balances[row.integer(0)] = row.integer(1);
    return balances;
}

} // namespace mirvo::server
