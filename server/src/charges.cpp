/*
 * Works out when a subscription charges, summarises its cost and next charge, and books past-due
 * charges as expense transactions. Each charge date is counted from the first charge, not from the
 * previous one, and firstChargeOnOrAfter finds where to start. bookDueCharges first reads every
 * due subscription, then inserts the charges and records booked_through inside one database
 * transaction, so the next call resumes after the last day already looked at.
 */
#include "charges.h"

#include "database.h"

#include <vector>

namespace mirvo::server {

Date chargeDate(const Date &first, int intervalMonths, std::int64_t n)
{
    // Counting from the first charge keeps clamping from drifting: monthly from 31 January gives
    // the last day of February, then 31 March.
    return addMonthsClamped(first, static_cast<int>(n * intervalMonths));
}

namespace {

// The index of the first charge on or after `day`.
std::int64_t firstChargeOnOrAfter(const SubscriptionTerms &terms, const Date &day)
{
    // Starts one interval below the month estimate and walks forward. For example, with a first
    // charge on 2025-01-31 every 3 months and day 2025-08-10: 7 months ahead gives n = 1 (30
    // April), then 31 July, then 31 October, so the result is 3.
    const std::int64_t monthsAhead
        = (day.year - terms.firstChargeDate.year) * 12 + day.month - terms.firstChargeDate.month;
    std::int64_t n = monthsAhead > 0 ? monthsAhead / terms.intervalMonths - 1 : 0;
    if (n < 0)
        n = 0;
    while (chargeDate(terms.firstChargeDate, terms.intervalMonths, n) < day)
        ++n;
    return n;
}

} // namespace

SubscriptionTerms termsFromRow(const Statement &row, int firstColumn)
{
    SubscriptionTerms terms;
    terms.amountCents = row.integer(firstColumn);
    terms.intervalMonths = static_cast<int>(row.integer(firstColumn + 1));
    terms.firstChargeDate = parseDate(row.text(firstColumn + 2)).value_or(Date{});
    if (auto cancelled = row.optText(firstColumn + 3))
        terms.cancelledAt = parseDate(*cancelled);
    return terms;
}

SubscriptionFigures figuresOf(const SubscriptionTerms &terms, const Date &today)
{
    SubscriptionFigures figures;
    // A cancellation dated today already makes the subscription inactive.
    figures.active = !terms.cancelledAt || *terms.cancelledAt > today;
    // For example, 1000 cents every 3 months gives 333 a month and 4000 a year.
    figures.monthlyCents = divideRounded(terms.amountCents, terms.intervalMonths);
    figures.yearlyCents = divideRounded(terms.amountCents * 12, terms.intervalMonths);
    const Date next = chargeDate(terms.firstChargeDate, terms.intervalMonths, firstChargeOnOrAfter(terms, today));
    // A charge on the cancellation day still counts as next; daysUntilNext is 0 when the charge
    // falls today.
    if (!terms.cancelledAt || next <= *terms.cancelledAt) {
        figures.nextChargeDate = next;
        figures.daysUntilNext = daysFromCivil(next) - daysFromCivil(today);
    }
    return figures;
}

void bookDueCharges(Database &db, std::int64_t userId, const std::string &today)
{
    struct Due {
        std::int64_t id;
        std::string name;
        SubscriptionTerms terms;
        std::optional<std::int64_t> accountId;
        std::optional<std::int64_t> categoryId;
        std::optional<Date> bookedThrough;
    };
    std::vector<Due> due;
    {
        // Due means started by today and not yet looked at through today; the query finishes
        // before any write.
        auto row = db.query(
            "SELECT id, name, amount_cents, interval_months, first_charge_date, cancelled_at, "
            "account_id, category_id, booked_through FROM subscriptions "
            "WHERE user_id = ? AND first_charge_date <= ? AND (booked_through IS NULL OR booked_through < ?)",
            userId, today, today);
        while (row.step()) {
            Due item{row.integer(0), row.text(1), {}, row.optInteger(6), row.optInteger(7), {}};
            item.terms = termsFromRow(row, 2);
            if (auto booked = row.optText(8))
                item.bookedThrough = parseDate(*booked);
            due.push_back(std::move(item));
        }
    }
    if (due.empty())
        return;
    const Date limit = parseDate(today).value_or(Date{});
    Transaction transaction(db);
    for (const Due &item : due) {
        // Books up to the earlier of the cancellation date and today.
        const Date last = item.terms.cancelledAt && *item.terms.cancelledAt < limit ? *item.terms.cancelledAt : limit;
        // Resumes at the first charge after the booked-through day, or at charge 0 when nothing
        // was booked.
        std::int64_t n = item.bookedThrough ? firstChargeOnOrAfter(item.terms, addDays(*item.bookedThrough, 1)) : 0;
        for (Date date = chargeDate(item.terms.firstChargeDate, item.terms.intervalMonths, n); date <= last;
             date = chargeDate(item.terms.firstChargeDate, item.terms.intervalMonths, ++n)) {
            db.run("INSERT INTO transactions(user_id, type, date, amount_cents, account_id, category_id, expense_kind, "
                   "subscription_id, description) VALUES(?, 'expense', ?, ?, ?, ?, 'subscription', ?, ?)",
                   userId, formatDate(date), item.terms.amountCents, item.accountId, item.categoryId, item.id,
                   item.name);
        }
        // Marks the day up to which this subscription was looked at, so each charge is booked once
        // even when the user later deletes the booked expense.
        db.run("UPDATE subscriptions SET booked_through = ? WHERE id = ?", today, item.id);
    }
    transaction.commit();
}

} // namespace mirvo::server
