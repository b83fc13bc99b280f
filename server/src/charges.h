#pragma once

#include "dates.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mirvo::server {

class Database;
class Statement;

// The `n`-th charge (0 is the first): `n * interval` months after the first charge, on the
// first charge's day of the month or the month's last day when the month is shorter.
Date chargeDate(const Date &first, int intervalMonths, std::int64_t n);

struct SubscriptionTerms {
    Date firstChargeDate;
    int intervalMonths = 1;
    std::int64_t amountCents = 0;
    std::optional<Date> cancelledAt;
};

struct SubscriptionFigures {
    std::optional<Date> nextChargeDate; // the first charge on or after today, none after the cancellation
    std::optional<std::int64_t> daysUntilNext;
    bool active = false; // no cancellation date, or one after today
    std::int64_t monthlyCents = 0; // amount ÷ interval, halves away from zero
    std::int64_t yearlyCents = 0; // amount × 12 ÷ interval, halves away from zero
};

// Reads the terms from four columns of a row, starting at `firstColumn`, in this order:
// amount_cents, interval_months, first_charge_date, cancelled_at.
SubscriptionTerms termsFromRow(const Statement &row, int firstColumn);

SubscriptionFigures figuresOf(const SubscriptionTerms &terms, const Date &today);

// Books, once each, every charge of the user's subscriptions that fell due up to today and
// not after its cancellation, as an expense of kind "subscription" on the charge's date.
void bookDueCharges(Database &db, std::int64_t userId, const std::string &today);

} // namespace mirvo::server
