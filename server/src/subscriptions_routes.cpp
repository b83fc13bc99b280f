// Recurring charges; their due charges are booked as expenses (see charges.h).
#include "charges.h"
#include "database.h"
#include "records.h"
#include "router.h"

namespace mirvo::server {

namespace {

// The checked values of one subscription, in the column order of the INSERT and UPDATE.
struct SubscriptionFields {
    std::string name;
    std::int64_t amountCents = 0;
    std::int64_t intervalMonths = 1;
    std::string firstChargeDate;
    std::optional<std::string> cancelledAt;
    std::optional<std::int64_t> accountId;
    std::optional<std::int64_t> categoryId;
    std::string notes;
};

// Throws at the first invalid field. Account and category ids are checked against the caller, so
// another user's ids are refused as not found or as the wrong kind.
SubscriptionFields readSubscription(Call &call, const Json &body)
{
    SubscriptionFields fields;
    fields.name = trimmed(requiredText(body, "name", 100));
    if (fields.name.empty())
        throw validationError("name", "Δώσε όνομα.");
    fields.amountCents = requiredInteger(body, "amountCents");
    // Accepts from 1 cent up to 100,000,000,000 cents.
    if (fields.amountCents <= 0 || fields.amountCents > 100'000'000'000)
        throw validationError("amountCents", "Το ποσό θέλει θετικό αριθμό λεπτών.");
    fields.intervalMonths = requiredInteger(body, "intervalMonths");
    if (fields.intervalMonths < 1 || fields.intervalMonths > 120)
        throw validationError("intervalMonths", "Το διάστημα θέλει 1 έως 120 μήνες.");
    fields.firstChargeDate = readDate(body, "firstChargeDate");
    fields.cancelledAt = readOptionalDate(body, "cancelledAt");
    fields.accountId = readId(body, "accountId");
    if (fields.accountId && !ownsAccount(call.db, call.userId, *fields.accountId))
        throw validationError("accountId", "Ο λογαριασμός δεν βρέθηκε.");
    fields.categoryId = readId(body, "categoryId");
    // Any category whose kind is not "expense" is refused.
    if (fields.categoryId && categoryKind(call.db, call.userId, *fields.categoryId) != "expense")
        throw validationError("categoryId", "Διάλεξε κατηγορία εξόδων.");
    fields.notes = trimmed(optionalText(body, "notes", 2000).value_or(""));
    return fields;
}

Json list(Call &call)
{
    return subscriptionsJson(call.db, call.userId, call.today);
}

Json create(Call &call)
{
    const SubscriptionFields f = readSubscription(call, call.body());
    // Fields are validated before the room check, so a bad body reports the field even when the
    // list is full.
    requireRoom(call.db, call.userId, RecordKind::subscriptions);
    call.db.run("INSERT INTO subscriptions(user_id, name, amount_cents, interval_months, first_charge_date, "
                "cancelled_at, account_id, category_id, notes) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                call.userId, f.name, f.amountCents, f.intervalMonths, f.firstChargeDate, f.cancelledAt, f.accountId,
                f.categoryId, f.notes);
    const std::int64_t id = call.db.lastInsertId();
    // Booking after the insert makes charges due up to today appear at once; the answer is read
    // back with them.
    bookDueCharges(call.db, call.userId, call.today);
    call.status = 201;
    return recordById(subscriptionsJson(call.db, call.userId, call.today), id);
}

Json update(Call &call)
{
    const std::int64_t id = call.pathId();
    // The stored record is merged with the body, so absent fields keep their values and the whole
    // is validated again as on create.
    const Json existing = recordById(subscriptionsJson(call.db, call.userId, call.today), id);
    const SubscriptionFields f = readSubscription(call, merged(existing, call.body()));
    call.db.run("UPDATE subscriptions SET name = ?, amount_cents = ?, interval_months = ?, first_charge_date = ?, "
                "cancelled_at = ?, account_id = ?, category_id = ?, notes = ? WHERE id = ? AND user_id = ?",
                f.name, f.amountCents, f.intervalMonths, f.firstChargeDate, f.cancelledAt, f.accountId, f.categoryId,
                f.notes, id, call.userId);
    // Charges are booked again, since a changed date or interval can make new charges due.
    bookDueCharges(call.db, call.userId, call.today);
    return recordById(subscriptionsJson(call.db, call.userId, call.today), id);
}

Json remove(Call &call)
{
    const std::int64_t id = call.pathId();
    // Only exactly "0" or "1" is accepted; a missing parameter means "0".
    const std::string deleteCharges = call.query("deleteCharges").value_or("0");
    if (deleteCharges != "0" && deleteCharges != "1")
        throw validationError("deleteCharges");
    Transaction transaction(call.db);
    if (deleteCharges == "1")
        call.db.run("DELETE FROM transactions WHERE subscription_id = ? AND user_id = ?", id, call.userId);
    // Kept charges stay as expenses of kind "subscription"; their link is cleared by the foreign key.
    call.db.run("DELETE FROM subscriptions WHERE id = ? AND user_id = ?", id, call.userId);
    // Commit is reached only when a subscription row was deleted.
    if (call.db.changes() == 0)
        throw notFound();
    transaction.commit();
    return Json::object();
}

} // namespace

void registerSubscriptionRoutes(Router &router)
{
    // Every route requires a signed-in user; the id group in the path is what pathId reads.
    router.signedIn(Method::Get, "/api/v1/subscriptions", list);
    router.signedIn(Method::Post, "/api/v1/subscriptions", create);
    router.signedIn(Method::Patch, R"(/api/v1/subscriptions/([^/]+))", update);
    router.signedIn(Method::Delete, R"(/api/v1/subscriptions/([^/]+))", remove);
}

} // namespace mirvo::server
