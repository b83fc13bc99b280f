// The user's categories and their monthly budgets.
#include "database.h"
#include "records.h"
#include "router.h"

namespace mirvo::server {

namespace {

struct CategoryFields {
    std::string name;
    std::string kind;
    std::string icon;
    std::string color;
};

// Exactly seven characters, '#' then six hex digits of either case; '#6B7280' passes and '#fff'
// fails on length.
bool isHexColour(const std::string &text)
{
    return text.size() == 7 && text[0] == '#'
        && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

CategoryFields readCategory(const Json &body)
{
    CategoryFields fields;
    fields.name = trimmed(requiredText(body, "name", 100));
    if (fields.name.empty())
        throw validationError("name", "Δώσε όνομα.");
    fields.kind = readEnum(body, "kind", {"expense", "income"});
    // Icon and colour take their defaults only when the key is absent; a present but blank icon is
    // rejected.
    fields.icon = has(body, "icon") ? trimmed(requiredText(body, "icon", 40)) : "tag";
    if (fields.icon.empty())
        throw validationError("icon");
    fields.color = has(body, "color") ? requiredText(body, "color", 7) : "#6b7280";
    if (!isHexColour(fields.color))
        throw validationError("color", "Το χρώμα θέλει τη μορφή #rrggbb.");
    return fields;
}

Json list(Call &call)
{
    return categoriesJson(call.db, call.userId);
}

Json create(Call &call)
{
    const CategoryFields fields = readCategory(call.body());
    requireRoom(call.db, call.userId, RecordKind::categories);
    // The new category sorts last: one past the user's highest sort, or 0 for the first category.
    call.db.run("INSERT INTO categories(user_id, name, kind, icon, color, sort) VALUES(?, ?, ?, ?, ?, "
                "(SELECT COALESCE(MAX(sort), -1) + 1 FROM categories WHERE user_id = ?))",
                call.userId, fields.name, fields.kind, fields.icon, fields.color, call.userId);
    const std::int64_t id = call.db.lastInsertId();
    // Needs the new id, so it runs after the insert.
    applyArchived(call.db, ArchivableTable::categories, call.body(), id, call.now);
    call.status = 201;
    return recordById(categoriesJson(call.db, call.userId), id);
}

Json update(Call &call)
{
    const std::int64_t id = call.pathId();
    const Json existing = recordById(categoriesJson(call.db, call.userId), id);
    // The body is laid over the stored record, so a PATCH can leave fields out while the result is
    // still fully validated.
    const CategoryFields fields = readCategory(merged(existing, call.body()));
    // user_id in the WHERE clause keeps the update inside this user's categories.
    call.db.run("UPDATE categories SET name = ?, kind = ?, icon = ?, color = ? WHERE id = ? AND user_id = ?",
                fields.name, fields.kind, fields.icon, fields.color, id, call.userId);
    applyArchived(call.db, ArchivableTable::categories, call.body(), id, call.now);
    return recordById(categoriesJson(call.db, call.userId), id);
}

Json remove(Call &call)
{
    // Transactions keep their amounts with the category cleared; the budget goes with the category.
    call.db.run("DELETE FROM categories WHERE id = ? AND user_id = ?", call.pathId(), call.userId);
    // No changed row means the id is not one of this user's categories.
    if (call.db.changes() == 0)
        throw notFound();
    return Json::object();
}

Json budgets(Call &call)
{
    return budgetsJson(call.db, call.userId);
}

Json setBudget(Call &call)
{
    const std::int64_t categoryId = call.pathId();
    // Serves as an existence check: budgets can be set only on this user's categories, of either
    // kind.
    if (!categoryKind(call.db, call.userId, categoryId))
        throw notFound();
    const std::int64_t monthlyCents = requiredInteger(call.body(), "monthlyCents");
    // Allows 0 to 10^11 cents a month.
    if (monthlyCents < 0 || monthlyCents > 100'000'000'000)
        throw validationError("monthlyCents", "Το όριο θέλει ποσό από 0 και πάνω.");
    // Zero removes the budget row, so a category without a row has no budget rather than a zero
    // one.
    if (monthlyCents == 0) {
        call.db.run("DELETE FROM budgets WHERE category_id = ? AND user_id = ?", categoryId, call.userId);
    } else {
        // One budget per category: a second PUT replaces the amount in place.
        call.db.run("INSERT INTO budgets(category_id, user_id, monthly_cents) VALUES(?, ?, ?) "
                    "ON CONFLICT(category_id) DO UPDATE SET monthly_cents = excluded.monthly_cents",
                    categoryId, call.userId, monthlyCents);
    }
    // Echoes the stored amount, with the id as text from idText.
    return Json{{"categoryId", idText(categoryId)}, {"monthlyCents", monthlyCents}};
}

} // namespace

void registerCategoryRoutes(Router &router)
{
    router.signedIn(Method::Get, "/api/v1/categories", list);
    router.signedIn(Method::Post, "/api/v1/categories", create);
    router.signedIn(Method::Patch, R"(/api/v1/categories/([^/]+))", update);
    router.signedIn(Method::Delete, R"(/api/v1/categories/([^/]+))", remove);
    router.signedIn(Method::Get, "/api/v1/budgets", budgets);
    router.signedIn(Method::Put, R"(/api/v1/budgets/([^/]+))", setBudget);
}

} // namespace mirvo::server
