/*
 * Shared setup for the transaction tests. It provides JSON builders shaped like the server's
 * accounts, categories and transactions, a helper that picks drop-down items through their menu,
 * and a fixture that signs in with canned replies. The constructor registers GET replies for the
 * three lists and an empty-object reply for POST. Tests add PATCH or DELETE replies, or register a
 * route again to change what it answers. openScreen, openForm and shownForm wait with
 * QTest::qWaitFor and return null on timeout, so callers QVERIFY their result.
 */
#pragma once

#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "kit/dropdown_field.h"
#include "ui/route_names.h"
#include "ui/transactions/transaction_form.h"
#include "ui/transactions/transactions_screen.h"

#include <QMenu>

namespace mirvo::test {

// Serves both as the route for registered replies and for counting requests; single records use
// this path plus "/" and their id.
inline const std::string kTransactionsPath = "/api/v1/transactions";

// An archived account carries an archivedAt timestamp, while an active one has null there; all
// balances are zero.
inline Json accountJson(const std::string &id, const std::string &name, bool archived = false)
{
    return Json{{"id", id},
                {"name", name},
                {"kind", "bank"},
                {"openingBalanceCents", 0},
                {"openingBalanceDate", "2025-01-01"},
                {"balanceCents", 0},
                {"archivedAt", archived ? Json("2025-06-01T09:00:00Z") : Json()}};
}

inline Json categoryJson(const std::string &id, const std::string &name, const std::string &kind = "expense",
                         bool archived = false)
{
    return Json{{"id", id},           {"name", name},
                {"kind", kind},       {"icon", "cart"},
                {"color", "#2f855a"}, {"archivedAt", archived ? Json("2025-06-01T09:00:00Z") : Json()}};
}

// A transaction record as the server sends it; fields given as null are left out of a row.
inline Json transactionJson(const std::string &id, const std::string &type, const std::string &date, qint64 cents,
                            Json fields = Json::object())
{
    // Defaults: account a1, no destination, category or subscription, and the one-off kind only
    // when the type is expense.
    Json record{{"id", id},
                {"type", type},
                {"date", date},
                {"amountCents", cents},
                {"accountId", "a1"},
                {"toAccountId", nullptr},
                {"categoryId", nullptr},
                {"expenseKind", type == "expense" ? Json("one_off") : Json()},
                {"subscriptionId", nullptr},
                {"description", ""},
                {"notes", ""}};
    // Overrides replace a default or add a key; a null override sets that key to null, as the
    // deleted-account case relies on.
    for (const auto &item : fields.items())
        record[item.key()] = item.value();
    return record;
}

// Three accounts despite the name: a0 is archived, and only a1 and a2 are offered on a new form.
inline Json twoAccounts()
{
    return Json::array(
        {accountJson("a0", "Παλιός", true), accountJson("a1", "Εθνική"), accountJson("a2", "Πορτοφόλι")});
}

// One active expense category (c1), one income category (c2) and one archived expense category
// (c3).
inline Json someCategories()
{
    return Json::array({categoryJson("c1", "Σούπερ μάρκετ"), categoryJson("c2", "Μισθός", "income"),
                        categoryJson("c3", "Γυμναστήριο", "expense", true)});
}

// Picks an item of a drop-down as the user does, through its list.
inline bool pick(DropdownField *field, int index)
{
    field->openList();
    const QList<QMenu *> menus = field->findChildren<QMenu *>();
    // The last child menu is taken as the one openList just showed.
    QMenu *menu = menus.isEmpty() ? nullptr : menus.last();
    // Returns false when no menu appeared or the index is past the end, so a caller's QVERIFY
    // fails instead of crashing.
    if (!menu || index >= menu->actions().size())
        return false;
    // Triggering the action is what a click on the entry does; the menu is then closed so it does
    // not stay open over later input.
    menu->actions().at(index)->trigger();
    menu->close();
    return true;
}

// The application signed in, with accounts, categories and the month's transactions answered.
struct TransactionsFixture : AppFixture {
    explicit TransactionsFixture(const Json &accounts = twoAccounts(), const Json &categories = someCategories(),
                                 const Json &month = Json::array())
        : AppFixture(true)
    {
        server.on("GET", "/api/v1/accounts", Reply::data(accounts));
        server.on("GET", "/api/v1/categories", Reply::data(categories));
        server.on("GET", kTransactionsPath, Reply::data(month));
        server.on("POST", kTransactionsPath, Reply::data(Json::object()));
    }

    bool signedIn()
    {
        // Sign-in is done once the router has settled on the dashboard.
        return QTest::qWaitFor([this] { return settledAt(routes::kDashboard); });
    }

    TransactionsScreen *openScreen()
    {
        if (!signedIn())
            return nullptr;
        router().go(routes::kTransactions);
        auto *screen = pageAs<TransactionsScreen>();
        // Returns null if the page is not a transactions screen or if its first load does not
        // finish in time.
        if (!screen || !QTest::qWaitFor([screen] { return !screen->isLoading(); }))
            return nullptr;
        return screen;
    }

    // The form opened as another destination's screen opens it.
    TransactionForm *openForm(TxType type, std::optional<Transaction> existing = std::nullopt)
    {
        if (!signedIn())
            return nullptr;
        // Opens the form with the container's own queries, repository and clock, on whatever page
        // is current.
        showTransactionForm(page(), container->queries(), container->repo(), container->clock(), type,
                            std::move(existing));
        return shownForm();
    }

    TransactionForm *shownForm()
    {
        // Looks the form up a second time to return it once the wait has succeeded.
        return QTest::qWaitFor([this] { return mirvo::test::openForm<TransactionForm>(window.get()) != nullptr; })
            ? mirvo::test::openForm<TransactionForm>(window.get())
            : nullptr;
    }

    // Waits until both lists the form offers have arrived.
    bool choicesLoaded()
    {
        DataQueries &queries = container->queries();
        // Both lists count as loaded only when their data is non-null.
        return QTest::qWaitFor([&queries] { return queries.accounts.data() && queries.categories.data(); });
    }
};

} // namespace mirvo::test
