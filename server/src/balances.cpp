/*
 * Adds cents with an overflow check and works out each account's balance as of a given day in one
 * query.
 */
#include "balances.h"

#include "database.h"

#include <stdexcept>

namespace mirvo::server {

std::int64_t checkedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // INT64_MAX + 1, for example, throws instead of wrapping to a negative sum.
    if (__builtin_add_overflow(a, b, &sum))
        throw std::overflow_error("a sum of cents went beyond 64 bits");
    return sum;
}

std::map<std::int64_t, std::int64_t> accountBalances(Database &db, std::int64_t userId, const std::string &today)
{
    std::map<std::int64_t, std::int64_t> balances;
    // ?1 is today and ?2 the user. Dates compare as ISO text, every type other than income is
    // subtracted from account_id, and transfers are added to to_account_id.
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
