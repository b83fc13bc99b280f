// Expenses, incomes and transfers.
#include "database.h"
#include "records.h"
#include "router.h"

#include <charconv>

namespace mirvo::server {

namespace {

constexpr std::int64_t kMaxAmountCents = 100'000'000'000;
constexpr std::int64_t kDefaultLimit = 1000;
// list uses kDefaultLimit unless the limit parameter asks for 1 to kMaxLimit.
constexpr std::int64_t kMaxLimit = 10000;

// Validated values ready for binding. Transfers leave categoryId and expenseKind empty, and other
// types leave toAccountId empty.
struct TransactionFields {
    std::string type;
    std::string date;
    std::int64_t amountCents = 0;
    std::optional<std::int64_t> accountId;
    std::optional<std::int64_t> toAccountId;
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> expenseKind;
    std::string description;
    std::string notes;
};

// `bookedCharge`: the record is a subscription charge, which stays of kind "subscription"
// whatever kind the form sends.
TransactionFields readTransaction(Call &call, const Json &body, bool bookedCharge)
{
    TransactionFields fields;
    // Type is read first because the later rules depend on it; the order of checks decides which
    // field error is reported first.
    fields.type = readEnum(body, "type", {"expense", "income", "transfer"});
    fields.date = readDate(body, "date");
    fields.amountCents = requiredInteger(body, "amountCents");
    // Zero and negative amounts are refused, so the type, not the sign, gives the direction.
    if (fields.amountCents <= 0 || fields.amountCents > kMaxAmountCents)
        throw validationError("amountCents", "Το ποσό θέλει θετικό αριθμό λεπτών.");
    fields.accountId = readId(body, "accountId");
    // An account of another user is reported the same way as one that does not exist.
    if (fields.accountId && !ownsAccount(call.db, call.userId, *fields.accountId))
        throw validationError("accountId", "Ο λογαριασμός δεν βρέθηκε.");
    fields.description = trimmed(optionalText(body, "description", 200).value_or(""));
    fields.notes = trimmed(optionalText(body, "notes", 2000).value_or(""));

    // A transfer needs two distinct owned accounts and no category, and it returns before
    // expenseKind so no kind is stored.
    if (fields.type == "transfer") {
        if (!fields.accountId)
            throw validationError("accountId", "Διάλεξε λογαριασμό προέλευσης.");
        fields.toAccountId = readId(body, "toAccountId");
        if (!fields.toAccountId || !ownsAccount(call.db, call.userId, *fields.toAccountId))
            throw validationError("toAccountId", "Διάλεξε λογαριασμό προορισμού.");
        if (*fields.toAccountId == *fields.accountId)
            throw validationError("toAccountId", "Η μεταφορά θέλει δύο διαφορετικούς λογαριασμούς.");
        if (has(body, "categoryId"))
            throw validationError("categoryId", "Η μεταφορά δεν έχει κατηγορία.");
        return fields;
    }
    // A category is optional for expenses and income, but a given one must be the user's and match
    // the type; for example, an income category on an expense is refused.
    fields.categoryId = readId(body, "categoryId");
    if (fields.categoryId) {
        const auto kind = categoryKind(call.db, call.userId, *fields.categoryId);
        if (!kind)
            throw validationError("categoryId", "Η κατηγορία δεν βρέθηκε.");
        if (*kind != fields.type)
            throw validationError("categoryId", "Η κατηγορία δεν ταιριάζει στο είδος της κίνησης.");
    }
    if (fields.type == "expense") {
        // Only expenses carry a kind; a booked subscription charge ignores the kind the form
        // sends.
        fields.expenseKind = bookedCharge
            ? "subscription"
            : readEnum(body, "expenseKind", {"unplanned", "one_off", "regular", "subscription"});
    }
    return fields;
}

// An absent or empty value means no bound. A present one goes through readDate inside a one-field
// body, so the error names the query parameter.
std::optional<std::string> queryDate(Call &call, const std::string &name)
{
    const auto value = call.query(name);
    if (!value || value->empty())
        return std::nullopt;
    return readDate(Json{{name, *value}}, name);
}

Json list(Call &call)
{
    const auto from = queryDate(call, "from");
    const auto to = queryDate(call, "to");
    std::int64_t limit = kDefaultLimit;
    if (const auto text = call.query("limit"); text && !text->empty()) {
        // The whole text must parse and lie within 1..kMaxLimit; for example, 50x and 0 are both
        // refused.
        const auto result = std::from_chars(text->data(), text->data() + text->size(), limit);
        if (result.ec != std::errc() || result.ptr != text->data() + text->size() || limit < 1 || limit > kMaxLimit)
            throw validationError("limit");
    }
    return transactionsJson(call.db, call.userId, from, to, limit);
}

Json create(Call &call)
{
    // Fields are checked before requireRoom, so a bad body gets its field error first.
    const TransactionFields f = readTransaction(call, call.body(), false);
    requireRoom(call.db, call.userId, RecordKind::transactions);
    call.db.run("INSERT INTO transactions(user_id, type, date, amount_cents, account_id, to_account_id, category_id, "
                "expense_kind, description, notes) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                call.userId, f.type, f.date, f.amountCents, f.accountId, f.toAccountId, f.categoryId, f.expenseKind,
                f.description, f.notes);
    call.status = 201;
    // The reply is the stored record read back by its new id.
    return transactionById(call.db, call.userId, call.db.lastInsertId());
}

Json update(Call &call)
{
    const std::int64_t id = call.pathId();
    // The stored record is read first so a PATCH may send only the fields it changes; merged fills
    // in the rest and the whole record is checked again.
    const Json existing = transactionById(call.db, call.userId, id);
    Json record = merged(existing, call.body());
    // A record that becomes a transfer has its carried-over category blanked before
    // readTransaction applies the transfer rules.
    if (record["type"] == "transfer")
        record["categoryId"] = nullptr;
    // A record booked from a subscription keeps kind subscription for as long as it stays an
    // expense.
    const bool bookedCharge = !existing["subscriptionId"].is_null() && record["type"] == "expense";
    const TransactionFields f = readTransaction(call, record, bookedCharge);
    // Both id and user_id are in the WHERE clause, so only the caller's own row is updated.
    call.db.run("UPDATE transactions SET type = ?, date = ?, amount_cents = ?, account_id = ?, to_account_id = ?, "
                "category_id = ?, expense_kind = ?, description = ?, notes = ? WHERE id = ? AND user_id = ?",
                f.type, f.date, f.amountCents, f.accountId, f.toAccountId, f.categoryId, f.expenseKind, f.description,
                f.notes, id, call.userId);
    return transactionById(call.db, call.userId, id);
}

Json remove(Call &call)
{
    // Matching on user_id makes another user's id count as missing and end in notFound.
    call.db.run("DELETE FROM transactions WHERE id = ? AND user_id = ?", call.pathId(), call.userId);
    if (call.db.changes() == 0)
        throw notFound();
    return Json::object();
}

} // namespace

void registerTransactionRoutes(Router &router)
{
    router.signedIn(Method::Get, "/api/v1/transactions", list);
    router.signedIn(Method::Post, "/api/v1/transactions", create);
    // pathId reads the captured path segment.
    router.signedIn(Method::Patch, R"(/api/v1/transactions/([^/]+))", update);
    router.signedIn(Method::Delete, R"(/api/v1/transactions/([^/]+))", remove);
}

} // namespace mirvo::server
