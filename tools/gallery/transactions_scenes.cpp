/*
 * Builds the gallery scenes for the transactions screen out of a fixed month of entries: the plain
 * list, two searches, and the form opened over the list in four ways. kEntries is turned into
 * server-style JSON by monthJson, dated in the month of the records container's clock. month()
 * hands that JSON to answerGet for the transactions path and preloads the month's query, once per
 * process. screen() goes through month() before building each screen, and withForm opens the form
 * over it on the next event loop turn.
 */
#include "gallery.h"
#include "records_fixture.h"

#include "app/container.h"
#include "kit/text_field.h"
#include "ui/transactions/month_listing.h"
#include "ui/transactions/transaction_form.h"
#include "ui/transactions/transactions_screen.h"

#include <QTimer>

#include <nlohmann/json.hpp>

namespace mirvo::gallery {
namespace {

using Json = nlohmann::ordered_json;

// A null pointer in any of the text fields except description becomes a JSON null in monthJson,
// since optional() handles those fields.
struct Entry {
    int day;
    const char *type;
    qint64 cents;
    const char *account;
    const char *toAccount;
    const char *category;
    const char *kind;
    const char *description;
    const char *subscription;
};

// A busy fortnight of the current month, newest first as the server sends it.
const Entry kEntries[] = {
    {15, "expense", 6842, "a3", nullptr, "c1", "regular", "Σκλαβενίτης, εβδομαδιαία ψώνια", nullptr},
    {15, "expense", 380, "a2", nullptr, "c2", "one_off", "", nullptr},
    {14, "expense", 1299, "a3", nullptr, "c4", "subscription", "", "s1"},
    {14, "transfer", 20000, "a1", "a4", nullptr, nullptr, "", nullptr},
    {12, "expense", 5500, "a1", nullptr, "c3", "regular", "Βενζίνη στην Εθνική Οδό", nullptr},
    {12, "income", 4500, "a4", nullptr, "c6", nullptr, "Επιστροφή από το ηλεκτρονικό κατάστημα ρούχων", nullptr},
    {10, "expense", 18000, "a1", nullptr, nullptr, "unplanned", "Τεχνικός για το πλυντήριο", nullptr},
    {8, "expense", 2350, "a2", nullptr, "c2", "one_off", "Ταβέρνα στην Πλάκα με τη Μαρία και τον Νίκο", nullptr},
    {5, "transfer", 5000, "a1", "a9", nullptr, nullptr, "", nullptr},
    {1, "income", 184500, "a1", nullptr, "c5", nullptr, "Μισθός", nullptr},
    {1, "expense", 65000, "a1", nullptr, "c4", "regular", "Ενοίκιο", nullptr},
};

Json optional(const char *text)
{
    // A null pointer yields a JSON null, while a non-null pointer, even an empty string, yields a
    // JSON string.
    return text ? Json(text) : Json();
}

QString monthShown()
{
    return monthKey(recordsContainer().clock().today());
}

QByteArray monthJson()
{
    Json list = Json::array();
    int id = 0;
    for (const Entry &entry : kEntries) {
        list.push_back(Json{
            {"id", "t" + std::to_string(++id)},
            {"type", entry.type},
            {"date",
             monthShown().toStdString() + QStringLiteral("-%1").arg(entry.day, 2, 10, QLatin1Char('0')).toStdString()},
            {"amountCents", entry.cents},
            {"accountId", optional(entry.account)},
            {"toAccountId", optional(entry.toAccount)},
            {"categoryId", optional(entry.category)},
            {"expenseKind", optional(entry.kind)},
            {"subscriptionId", optional(entry.subscription)},
            {"description", entry.description},
            {"notes", ""}});
    }
    return QByteArray::fromStdString(list.dump());
}

const QList<Transaction> &month()
{
    // The static flag makes the canned response and the preload happen only on the first call;
    // later calls only read the cached query.
    static const bool loaded = [] {
        answerGet(QStringLiteral("/api/v1/transactions"), monthJson());
        preload(recordsContainer().queries().transactions(monthShown()));
        return true;
    }();
    Q_UNUSED(loaded);
    // Dereferences the query data, which relies on the preload above having filled it.
    return *recordsContainer().queries().transactions(monthShown()).data();
}

TransactionsScreen *screen()
{
    // Called for its side effect, so the month is loaded before the screen first queries it.
    month();
    Container &c = recordsContainer();
    return new TransactionsScreen(c.queries(), c.repo(), c.clock());
}

QWidget *searching(const QString &text)
{
    TransactionsScreen *shown = screen();
    shown->searchField()->setText(text);
    return shown;
}

// The list with the form open over it: a new transaction of a type, or one of the month's.
QWidget *withForm(TxType type, std::optional<int> entry)
{
    TransactionsScreen *shown = screen();
    std::optional<Transaction> existing;
    // The index is into the month as loaded; existing is copied and captured by value, so the
    // lambda owns its own record.
    if (entry)
        existing = month().at(*entry);
    // With shown as context, the call is dropped if the screen is gone; the zero delay waits until
    // inWindow has placed the screen.
    QTimer::singleShot(0, shown, [shown, type, existing] {
        Container &c = recordsContainer();
        showTransactionForm(shown, c.queries(), c.repo(), c.clock(), type, existing);
    });
    return inWindow(shown);
}

} // namespace

std::vector<Scene> transactionsScenes()
{
    return {
        {QStringLiteral("transactions"), [] { return static_cast<QWidget *>(screen()); }, 900},
        {QStringLiteral("transactions-search"), [] { return searching(QStringLiteral("ΤΑΒ")); }, 500},
        {QStringLiteral("transactions-search-empty"), [] { return searching(QStringLiteral("Σινεμά")); }, 500},
        {QStringLiteral("transactions-form-new"), [] { return withForm(TxType::expense, std::nullopt); }, 1000},
        {QStringLiteral("transactions-form-transfer"), [] { return withForm(TxType::transfer, std::nullopt); }, 900},
        {QStringLiteral("transactions-form-charge"), [] { return withForm(TxType::expense, 2); }, 900},
        {QStringLiteral("transactions-form-income"), [] { return withForm(TxType::expense, 5); }, 900},
    };
}

} // namespace mirvo::gallery
