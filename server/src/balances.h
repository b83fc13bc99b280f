#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mirvo::server {

class Database;

// Each account's balance: the opening balance, plus incomes, minus expenses (booked subscription
// charges included), minus transfers out and plus transfers in, counting only transactions dated
// after the opening-balance date and not after today.
// a + b; throws std::overflow_error instead of wrapping round to a wrong figure.
std::int64_t checkedSum(std::int64_t a, std::int64_t b);

std::map<std::int64_t, std::int64_t> accountBalances(Database &db, std::int64_t userId, const std::string &today);

} // namespace mirvo::server
