// The user's money accounts.
#include "database.h"
#include "records.h"
#include "router.h"

namespace mirvo::server {

namespace {

// Bounds the opening balance on both sides: 10^14 cents either way.
constexpr std::int64_t kMaxCents = 100'000'000'000'000; // a trillion euros: far beyond any real balance

struct AccountFields {
    std::string name;
    std::string kind;
    std::int64_t openingBalanceCents = 0;
    std::string openingBalanceDate;
};

// Validates a full set of account fields and throws a validation error that names the bad field; a
// name that is blank after trimming is rejected, and kind must be one of the five listed.
AccountFields readAccount(const Json &body)
{
    AccountFields fields;
    fields.name = trimmed(requiredText(body, "name", 100));
    if (fields.name.empty())
        throw validationError("name", "Δώσε όνομα.");
    fields.kind = readEnum(body, "kind", {"bank", "cash", "card", "ewallet", "other"});
    fields.openingBalanceCents = requiredInteger(body, "openingBalanceCents");
    if (fields.openingBalanceCents > kMaxCents || fields.openingBalanceCents < -kMaxCents)
        throw validationError("openingBalanceCents");
    fields.openingBalanceDate = readDate(body, "openingBalanceDate");
    return fields;
}

Json list(Call &call)
{
    return accountsJson(call.db, call.userId, call.today);
}

Json create(Call &call)
{
    const AccountFields fields = readAccount(call.body());
    requireRoom(call.db, call.userId, RecordKind::accounts);
    // The new account sorts last: one past the user's highest sort, or 0 for the first account,
    // since MAX over no rows is NULL.
    call.db.run("INSERT INTO accounts(user_id, name, kind, opening_balance_cents, opening_balance_date, sort) "
                "VALUES(?, ?, ?, ?, ?, (SELECT COALESCE(MAX(sort), -1) + 1 FROM accounts WHERE user_id = ?))",
                call.userId, fields.name, fields.kind, fields.openingBalanceCents, fields.openingBalanceDate,
                call.userId);
    const std::int64_t id = call.db.lastInsertId();
    // Runs after the insert because it needs the new id.
    applyArchived(call.db, ArchivableTable::accounts, call.body(), id, call.now);
    call.status = 201;
    return recordById(accountsJson(call.db, call.userId, call.today), id);
}

Json update(Call &call)
{
    const std::int64_t id = call.pathId();
    const Json existing = recordById(accountsJson(call.db, call.userId, call.today), id);
    // The body is laid over the stored record, so a PATCH can send only the fields it changes
    // while readAccount still checks the whole result.
    const AccountFields fields = readAccount(merged(existing, call.body()));
    // user_id in the WHERE clause keeps one user from changing another's account.
    call.db.run("UPDATE accounts SET name = ?, kind = ?, opening_balance_cents = ?, opening_balance_date = ? "
                "WHERE id = ? AND user_id = ?",
                fields.name, fields.kind, fields.openingBalanceCents, fields.openingBalanceDate, id, call.userId);
    applyArchived(call.db, ArchivableTable::accounts, call.body(), id, call.now);
    return recordById(accountsJson(call.db, call.userId, call.today), id);
}

Json remove(Call &call)
{
    // Transactions and subscriptions of the account stay, with the reference cleared by the foreign keys.
    call.db.run("DELETE FROM accounts WHERE id = ? AND user_id = ?", call.pathId(), call.userId);
    // No changed row means the id is not one of this user's accounts.
    if (call.db.changes() == 0)
        throw notFound();
    return Json::object();
}

} // namespace

void registerAccountRoutes(Router &router)
{
    router.signedIn(Method::Get, "/api/v1/accounts", list);
    router.signedIn(Method::Post, "/api/v1/accounts", create);
    // The captured path segment is the id that pathId reads.
    router.signedIn(Method::Patch, R"(/api/v1/accounts/([^/]+))", update);
    router.signedIn(Method::Delete, R"(/api/v1/accounts/([^/]+))", remove);
}

} // namespace mirvo::server
