/*
 * Turns a user's rows into the JSON lists the client reads, and reads and checks fields of request
 * bodies. Ids leave as decimal texts and come back through readId as texts or whole numbers. Each
 * list builder runs one query filtered by user_id; recordById picks one record out of such a list,
 * and merged lays PATCH changes over a record so that the POST checks can run again on the result.
 * SQL that depends on the table comes only from fixed strings chosen by an enum.
 */
#include "records.h"

#include "balances.h"
#include "charges.h"
#include "database.h"
#include "dates.h"

namespace mirvo::server {

std::string idText(std::int64_t id)
{
    return std::to_string(id);
}

// An absent id becomes JSON null rather than a text, so the client can tell "none" from an id.
Json idOrNull(const std::optional<std::int64_t> &id)
{
    return id ? Json(idText(*id)) : Json();
}

namespace {

// Instants are stored as seconds and leave as ISO text; a NULL column becomes JSON null.
Json instantOrNull(const std::optional<std::int64_t> &seconds)
{
    return seconds ? Json(isoInstant(*seconds)) : Json();
}

} // namespace

// Balances come from accountBalances as a map keyed by account id. An account missing from that
// map reports its opening balance as its balance. Sorting by sort and then by id gives a stable
// order when two accounts share a sort value.
Json accountsJson(Database &db, std::int64_t userId, const std::string &today)
{
    const auto balances = accountBalances(db, userId, today);
    Json list = Json::array();
    auto row = db.query("SELECT id, name, kind, opening_balance_cents, opening_balance_date, archived_at, sort "
                        "FROM accounts WHERE user_id = ? ORDER BY sort, id",
                        userId);
    while (row.step()) {
        const std::int64_t id = row.integer(0);
        const auto balance = balances.find(id);
        list.push_back(Json{{"id", idText(id)},
                            {"name", row.text(1)},
                            {"kind", row.text(2)},
                            {"openingBalanceCents", row.integer(3)},
                            {"openingBalanceDate", row.text(4)},
                            {"balanceCents", balance == balances.end() ? row.integer(3) : balance->second},
                            {"archivedAt", instantOrNull(row.optInteger(5))},
                            {"sort", row.integer(6)}});
    }
    return list;
}

Json categoriesJson(Database &db, std::int64_t userId)
{
    Json list = Json::array();
    auto row = db.query("SELECT id, name, kind, icon, color, archived_at, sort FROM categories WHERE user_id = ? "
                        "ORDER BY sort, id",
                        userId);
    while (row.step()) {
        list.push_back(Json{{"id", idText(row.integer(0))},
                            {"name", row.text(1)},
                            {"kind", row.text(2)},
                            {"icon", row.text(3)},
                            {"color", row.text(4)},
                            {"archivedAt", instantOrNull(row.optInteger(5))},
                            {"sort", row.integer(6)}});
    }
    return list;
}

Json budgetsJson(Database &db, std::int64_t userId)
{
    Json list = Json::array();
    auto row
        = db.query("SELECT category_id, monthly_cents FROM budgets WHERE user_id = ? ORDER BY category_id", userId);
    while (row.step())
        list.push_back(Json{{"categoryId", idText(row.integer(0))}, {"monthlyCents", row.integer(1)}});
    return list;
}

Json subscriptionsJson(Database &db, std::int64_t userId, const std::string &today)
{
    // A `today` that does not parse falls back to a default-constructed Date instead of failing
    // the request.
    const Date day = parseDate(today).value_or(Date{});
    Json list = Json::array();
    auto row = db.query("SELECT id, name, amount_cents, interval_months, first_charge_date, cancelled_at, account_id, "
                        "category_id, notes FROM subscriptions WHERE user_id = ? ORDER BY id",
                        userId);
    while (row.step()) {
        // termsFromRow is given column 2, where amount_cents starts in the SELECT above.
        const SubscriptionTerms terms = termsFromRow(row, 2);
        const auto cancelled = row.optText(5);
        // The figures are computed relative to `day`; a next charge date or day count that is
        // absent becomes JSON null.
        const SubscriptionFigures figures = figuresOf(terms, day);
        list.push_back(
            Json{{"id", idText(row.integer(0))},
                 {"name", row.text(1)},
                 {"amountCents", terms.amountCents},
                 {"intervalMonths", terms.intervalMonths},
                 {"firstChargeDate", row.text(4)},
                 {"nextChargeDate", figures.nextChargeDate ? Json(formatDate(*figures.nextChargeDate)) : Json()},
                 {"cancelledAt", orNull(cancelled)},
                 {"accountId", idOrNull(row.optInteger(6))},
                 {"categoryId", idOrNull(row.optInteger(7))},
                 {"notes", row.text(8)},
                 {"active", figures.active},
                 {"monthlyCents", figures.monthlyCents},
                 {"yearlyCents", figures.yearlyCents},
                 {"daysUntilNext", figures.daysUntilNext ? Json(*figures.daysUntilNext) : Json()}});
    }
    return list;
}

namespace {

// The column order fixes the indexes that transactionJson reads, so the two must change together.
// The trailing space lets a WHERE clause be appended directly.
constexpr const char *kTransactionColumns
    = "SELECT id, type, date, amount_cents, account_id, to_account_id, category_id, expense_kind, subscription_id, "
      "description, notes FROM transactions ";

Json transactionJson(const Statement &row)
{
    return Json{{"id", idText(row.integer(0))},
                {"type", row.text(1)},
                {"date", row.text(2)},
                {"amountCents", row.integer(3)},
                {"accountId", idOrNull(row.optInteger(4))},
                {"toAccountId", idOrNull(row.optInteger(5))},
                {"categoryId", idOrNull(row.optInteger(6))},
                {"expenseKind", orNull(row.optText(7))},
                {"subscriptionId", idOrNull(row.optInteger(8))},
                {"description", row.text(9)},
                {"notes", row.text(10)}};
}

} // namespace

// An open end becomes "0000-00-00" or "9999-99-99", which compare below and above any yyyy-MM-dd
// text, so the plain string comparison keeps every date. Entries on the same date come newest id
// first.
Json transactionsJson(Database &db, std::int64_t userId, const std::optional<std::string> &from,
                      const std::optional<std::string> &to, std::int64_t limit)
{
    Json list = Json::array();
    auto row = db.query(std::string(kTransactionColumns)
                            + "WHERE user_id = ? AND date >= ? AND date <= ? ORDER BY date DESC, id DESC LIMIT ?",
                        userId, from.value_or("0000-00-00"), to.value_or("9999-99-99"), limit);
    while (row.step())
        list.push_back(transactionJson(row));
    return list;
}

Json transactionById(Database &db, std::int64_t userId, std::int64_t id)
{
    auto row = db.query(std::string(kTransactionColumns) + "WHERE user_id = ? AND id = ?", userId, id);
    // A wrong id and another user's id both end in the same 404.
    if (!row.step())
        throw notFound();
    return transactionJson(row);
}

// Compares text ids because the list records hold their ids as idText produced them. The scan is
// linear over the list.
Json recordById(const Json &list, std::int64_t id)
{
    const std::string wanted = idText(id);
    for (const auto &record : list) {
        if (record["id"] == wanted)
            return record;
    }
    throw notFound();
}

// Accepts a positive whole number, or a non-empty text of at most 18 digits. Null, an absent field
// and an empty text all mean none. Negative numbers, fractions, booleans and other texts throw a
// validation error.
std::optional<std::int64_t> readId(const Json &body, std::string_view field)
{
    const auto it = body.find(field);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer() && it->get<std::int64_t>() > 0)
        return it->get<std::int64_t>();
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        if (text.empty())
            return std::nullopt;
        // Eighteen digits reach at most 999,999,999,999,999,999, which is below the int64 maximum
        // of about 9.22×10^18, so std::stoll cannot overflow here.
        if (text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos)
            return std::stoll(text);
    }
    throw validationError(field);
}

// optionalText limits the value to 10 characters, the length of yyyy-MM-dd. parseDate then rejects
// text of the right shape that is not a real calendar date.
std::optional<std::string> readOptionalDate(const Json &body, std::string_view field)
{
    const auto text = optionalText(body, field, 10);
    if (!text)
        return std::nullopt;
    if (!parseDate(*text))
        throw validationError(field, "Μη έγκυρη ημερομηνία στο πεδίο «" + std::string(field) + "».");
    return text;
}

// An absent date gets its own message, separate from the one for a malformed date.
std::string readDate(const Json &body, std::string_view field)
{
    auto date = readOptionalDate(body, field);
    if (!date)
        throw validationError(field, "Λείπει η ημερομηνία «" + std::string(field) + "».");
    return *date;
}

// Matching is exact and case-sensitive against the given names, after requiredText limits the
// value to 40 characters.
std::string readEnum(const Json &body, std::string_view field, std::initializer_list<std::string_view> allowed)
{
    const std::string value = requiredText(body, field, 40);
    for (auto name : allowed) {
        if (value == name)
            return value;
    }
    throw validationError(field);
}

// A nonexistent account and another user's account both give false, so callers cannot tell them
// apart.
bool ownsAccount(Database &db, std::int64_t userId, std::int64_t accountId)
{
    auto row = db.query("SELECT 1 FROM accounts WHERE id = ? AND user_id = ?", accountId, userId);
    return row.step();
}

std::optional<std::string> categoryKind(Database &db, std::int64_t userId, std::int64_t categoryId)
{
    auto row = db.query("SELECT kind FROM categories WHERE id = ? AND user_id = ?", categoryId, userId);
    if (!row.step())
        return std::nullopt;
    return row.text(0);
}

// An absent "archived" key leaves the row untouched. When it is true, COALESCE keeps an existing
// archive instant and otherwise sets `now`. When it is false, the CASE has no ELSE branch, so
// archived_at becomes NULL. The statement matches on id alone, so ownership of the row must be
// settled before the call.
void applyArchived(Database &db, ArchivableTable table, const Json &body, std::int64_t id, std::int64_t now)
{
    if (!body.contains("archived"))
        return;
    const bool archived = requiredBool(body, "archived");
    // Fixed statements per table: nothing from the request reaches the SQL text.
    const char *sql = table == ArchivableTable::accounts
        ? "UPDATE accounts SET archived_at = CASE WHEN ? THEN COALESCE(archived_at, ?) END WHERE id = ?"
        : "UPDATE categories SET archived_at = CASE WHEN ? THEN COALESCE(archived_at, ?) END WHERE id = ?";
    db.run(sql, archived, now, id);
}

// Throws once the count has reached the ceiling: a user with 199 accounts may add the 200th, and a
// user with 200 gets 409. Any kind other than the first three uses the transactions ceiling.
void requireRoom(Database &db, std::int64_t userId, RecordKind kind)
{
    struct Ceiling {
        const char *countSql; // fixed per kind: nothing from the request reaches the SQL text
        std::int64_t limit;
    };
    static constexpr Ceiling kAccounts{"SELECT COUNT(*) FROM accounts WHERE user_id = ?", 200};
    static constexpr Ceiling kCategories{"SELECT COUNT(*) FROM categories WHERE user_id = ?", 500};
    static constexpr Ceiling kSubscriptions{"SELECT COUNT(*) FROM subscriptions WHERE user_id = ?", 500};
    static constexpr Ceiling kTransactions{"SELECT COUNT(*) FROM transactions WHERE user_id = ?", 1'000'000};
    const Ceiling &ceiling = kind == RecordKind::accounts ? kAccounts
        : kind == RecordKind::categories                  ? kCategories
        : kind == RecordKind::subscriptions               ? kSubscriptions
                                                          : kTransactions;
    auto row = db.query(ceiling.countSql, userId);
    if (row.step() && row.integer(0) >= ceiling.limit)
        throw ApiError(409, "LIMIT_REACHED", "Έφτασες το όριο εγγραφών αυτού του είδους.");
}

// Works on a copy of `record` and returns it. Each key of `changes` replaces the whole value under
// that key, null included, and nested objects are replaced rather than merged.
Json merged(Json record, const Json &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record[it.key()] = it.value();
    return record;
}

} // namespace mirvo::server
