/*
 * Table tests for the data models. Most rows are read twice: once from a nlohmann tree wrapped in
 * JsonValue, and once in place from a JsonDocument made from the same text. Both readings must
 * equal the expected model. The rows cover how readInt and readStr coerce values, the defaults for
 * absent or null fields, and the wire names, labels and positions of the enums. They also set
 * apart input that throws MalformedRecord from input that throws DateTimeFormatError.
 */
#include "core/json_document.h"
#include "data/models.h"

#include <QTest>

#include <functional>
#include <limits>
#include <map>

using namespace mirvo;
using Json = nlohmann::ordered_json;

// These declarations let the types serve as QTest columns and be taken out again with QFETCH.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(mirvo::Account)
Q_DECLARE_METATYPE(mirvo::Category)
Q_DECLARE_METATYPE(mirvo::Transaction)
Q_DECLARE_METATYPE(mirvo::Subscription)
Q_DECLARE_METATYPE(mirvo::AuditEntry)
Q_DECLARE_METATYPE(mirvo::SessionInfo)

// A cached query retries only RetryableError, so the two failures must stay apart.
static_assert(!std::is_base_of_v<RetryableError, MalformedRecord>);
static_assert(std::is_base_of_v<RetryableError, DateTimeFormatError>);

namespace {

Json parsed(const char *text)
{
    return Json::parse(text);
}

// Wraps the text as a present optional; rows that expect a value use it, and rows that expect none
// use an empty optional.
std::optional<QString> text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    // Expected instants are built in UTC. QDateTime equality compares moments in time, so they
    // still match decoded values that are held in local time.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The answer as the client holds it on arrival: decoded, and read in place.
JsonDocument documentOf(const QByteArray &json)
{
    // The result is dereferenced unchecked, so every caller must pass text that parses.
    return *JsonDocument::parse(json);
}

// Reads the JSON text from a tree and in place from its document: every record must read the
// same both ways, so each table checks both.
template<typename Read>
auto bothWays(const QByteArray &json, Read read)
{
    const Json tree = Json::parse(json.constData());
    const JsonDocument document = documentOf(json);
    // The tree and the document die when this returns, so read must return something that owns its
    // data; the first result comes from the tree and the second from reading in place.
    return std::pair{read(JsonValue(tree)), read(document.root())};
}

// Reads the JSON as the named model, for the failure tables that span every model.
void readAs(const QString &model, JsonValue json)
{
    // The map is built once. at throws std::out_of_range for an unknown model name, which would
    // not match the exceptions the failure tables expect.
    static const std::map<QString, std::function<void(JsonValue)>> readers{
        {"Account", [](JsonValue j) { Account::fromJson(j); }},
        {"Category", [](JsonValue j) { Category::fromJson(j); }},
        {"Transaction", [](JsonValue j) { Transaction::fromJson(j); }},
        {"Subscription", [](JsonValue j) { Subscription::fromJson(j); }},
        {"Summary", [](JsonValue j) { Summary::fromJson(j); }},
        {"AuditEntry", [](JsonValue j) { AuditEntry::fromJson(j); }},
        {"SessionInfo", [](JsonValue j) { SessionInfo::fromJson(j); }},
        {"Account list", [](JsonValue j) { modelsFromJson<Account>(j); }},
    };
    readers.at(model)(json);
}

// Bodies holding colours stay out of the test class: moc misreads a "#" inside a raw
// string literal there and then finds no class to process.
const char *const kFullCategoryJson = R"({"id": "c1", "name": "Μισθός", "kind": "income", "icon": "work",
    "color": "#10b981", "archivedAt": "2026-01-01", "sort": 1})";

// Each KPI and each month field carries its own value so that a field read into the wrong slot
// shows up. The second month, category and account give only their key, so they test the defaults.
const char *const kFullSummaryJson = R"({
    "year": 2026, "today": "2026-03-05",
    "kpis": {"totalBalanceCents": 1, "yearExpensesCents": 2, "yearIncomeCents": 99,
        "avgMonthlyExpensesCents": 3, "thisMonthExpensesCents": 4, "thisMonthIncomeCents": 5,
        "subscriptionsMonthlyCents": 6, "subscriptionsYearlyCents": 7, "upcoming30Cents": 8,
        "upcoming30Count": 9},
    "months": [
        {"month": 1, "unplanned": 10, "oneOff": 20, "regular": 30, "subscription": 40,
            "expenses": 100, "income": 300, "net": 200},
        {"month": 2}],
    "categories": [
        {"id": "c1", "name": "Σούπερ μάρκετ", "kind": "expense", "icon": "cart", "color": "#ef4444",
            "yearCents": 50000, "monthCents": 12000, "budgetCents": 15000},
        {"id": "c2"}],
    "accounts": [{"id": "a1", "name": "Μετρητά", "kind": "cash", "balanceCents": 4200}, {"id": "a2"}],
    "upcoming": [{"id": "s1", "name": "Spotify", "amountCents": 999, "date": "2026-03-09"}]
})";

// A summary whose parts are all readable; failure rows replace one key of it.
Json validSummary()
{
    // The smallest summary that reads without error: kpis may be an empty object, and each list
    // element carries only its needed keys, a date included for the upcoming charge.
    return parsed(R"({"year": 2026, "today": "2026-03-05", "kpis": {},
        "months": [{"month": 1}], "categories": [{"id": "c1"}],
        "accounts": [{"id": "a1"}], "upcoming": [{"id": "s1", "date": "2026-03-09"}]})");
}

Json summaryWith(const char *key, const char *valueJson)
{
    Json summary = validSummary();
    // operator[] replaces the value in place, so the key keeps its position in the ordered object.
    summary[key] = Json::parse(valueJson);
    return summary;
}

}

class ModelsTest : public QObject {
    Q_OBJECT

private slots:
    void readInt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");

        QTest::addRow("integer") << QByteArray("42") << qint64(42);
        QTest::addRow("negative integer") << QByteArray("-7") << qint64(-7);
        // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13.
        QTest::addRow("real half rounds up") << QByteArray("12.5") << qint64(13);
        QTest::addRow("negative real half rounds away") << QByteArray("-12.5") << qint64(-13);
        QTest::addRow("real amount") << QByteArray("1999.5") << qint64(2000);
        QTest::addRow("real below half") << QByteArray("12.4") << qint64(12);
        QTest::addRow("integer text") << QByteArray(R"("1999")") << qint64(1999);
        QTest::addRow("signed text") << QByteArray(R"("-42")") << qint64(-42);
        // Text is read only when it is a whole number with an optional sign; "19.99" gives 0, not
        // 19 or 20.
        QTest::addRow("decimal text") << QByteArray(R"("19.99")") << qint64(0);
        QTest::addRow("padded text") << QByteArray(R"(" 42")") << qint64(0);
        QTest::addRow("word") << QByteArray(R"("abc")") << qint64(0);
        // Text one past the largest signed 64-bit value reads as 0, while a number beyond that
        // range saturates, as the rows below show.
        QTest::addRow("text beyond range") << QByteArray(R"("9223372036854775808")") << qint64(0);
        QTest::addRow("true") << QByteArray("true") << qint64(0);
        QTest::addRow("null") << QByteArray("null") << qint64(0);
        QTest::addRow("object") << QByteArray(R"({"a": 1})") << qint64(0);
        QTest::addRow("list") << QByteArray("[1]") << qint64(0);
        QTest::addRow("largest integer") << QByteArray("9223372036854775807") << std::numeric_limits<qint64>::max();
        // An unsigned number above the signed range saturates at the largest qint64.
        QTest::addRow("unsigned beyond range")
            << QByteArray("18446744073709551615") << std::numeric_limits<qint64>::max();
        // A real far below the range saturates at the smallest qint64.
        QTest::addRow("huge real") << QByteArray("-1e300") << std::numeric_limits<qint64>::min();
    }

    void readInt()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        // The name is qualified because the slot readInt would otherwise hide the free function.
        const auto [fromTree, inPlace] = bothWays(json, [](JsonValue value) { return mirvo::readInt(value); });
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
    }

    void readStr_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("expected");

        // null gives no value, while an empty text gives a present empty string.
        QTest::addRow("null") << QByteArray("null") << std::optional<QString>();
        QTest::addRow("text") << QByteArray(R"("acc-1")") << text("acc-1");
        QTest::addRow("empty text") << QByteArray(R"("")") << text("");
        QTest::addRow("greek text") << QByteArray(R"("Σούπερ μάρκετ")") << text("Σούπερ μάρκετ");
        // Numbers and flags come back as their JSON text.
        QTest::addRow("integer") << QByteArray("17") << text("17");
        QTest::addRow("flag") << QByteArray("true") << text("true");
    }

    void readStr()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, expected);
        const auto [fromTree, inPlace] = bothWays(json, [](JsonValue value) { return mirvo::readStr(value); });
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
    }

    void account_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Account>("expected");

        QTest::addRow("full record")
            << QByteArray(R"({"id": "a1", "name": "Πειραιώς", "kind": "card", "openingBalanceCents": 10000,
                "openingBalanceDate": "2026-01-01", "balanceCents": -2550, "archivedAt": null, "sort": 3})")
            << Account{"a1", QString::fromUtf8("Πειραιώς"), AccountKind::card, 10000, "2026-01-01", -2550, false};
        // A kind that is unknown or absent falls back to other instead of failing.
        QTest::addRow("unknown kind reads as other")
            << QByteArray(R"({"id": "a1", "kind": "crypto", "openingBalanceDate": "2026-01-01"})")
            << Account{"a1", "", AccountKind::other, 0, "2026-01-01", 0, false};
        QTest::addRow("absent kind reads as other") << QByteArray(R"({"id": "a1", "openingBalanceDate": "2026-01-01"})")
                                                    << Account{"a1", "", AccountKind::other, 0, "2026-01-01", 0, false};
        QTest::addRow("archived at a date")
            << QByteArray(R"({"id": "a1", "kind": "cash", "openingBalanceDate": "2026-01-01",
                "archivedAt": "2026-02-01T10:00:00Z"})")
            << Account{"a1", "", AccountKind::cash, 0, "2026-01-01", 0, true};
        // Any archivedAt that is not null marks the account archived, even the value false.
        QTest::addRow("archived with any value")
            << QByteArray(R"({"id": "a1", "openingBalanceDate": "2026-01-01", "archivedAt": false})")
            << Account{"a1", "", AccountKind::other, 0, "2026-01-01", 0, true};
    }

    void account()
    {
        QFETCH(QByteArray, json);
        QFETCH(Account, expected);
        // fromJson is passed as a plain function pointer, and bothWays calls it with each kind of
        // JsonValue.
        const auto [fromTree, inPlace] = bothWays(json, &Account::fromJson);
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
    }

    void category_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Category>("expected");
        QTest::addColumn<bool>("isExpense");

        QTest::addRow("full income") << QByteArray(kFullCategoryJson)
                                     << Category{"c1", QString::fromUtf8("Μισθός"), "income", "work", "#10b981", true}
                                     << false;
        // Absent fields take the defaults: an empty name, kind expense, icon tag and the default
        // colour.
        QTest::addRow("defaults") << QByteArray(R"({"id": "c1"})")
                                  << Category{"c1", "", "expense", "tag", "#6b7280", false} << true;
        QTest::addRow("nulls take defaults")
            << QByteArray(R"({"id": "c1", "name": null, "kind": null, "icon": null, "color": null})")
            << Category{"c1", "", "expense", "tag", "#6b7280", false} << true;
        // The kind is kept as text; isExpense holds only for "expense", so any other kind counts
        // as income.
        QTest::addRow("unknown kind counts as income")
            << QByteArray(R"({"id": "c1", "kind": "savings"})")
            << Category{"c1", "", "savings", "tag", "#6b7280", false} << false;
    }

    void category()
    {
        QFETCH(QByteArray, json);
        QFETCH(Category, expected);
        QFETCH(bool, isExpense);
        const auto [fromTree, inPlace] = bothWays(json, &Category::fromJson);
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
        // Both readings already equal the expected value, so checking isExpense on one of them is
        // enough.
        QCOMPARE(inPlace.isExpense(), isExpense);
    }

    void transaction_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Transaction>("expected");

        // A null toAccountId gives no value, the same as an absent one.
        QTest::addRow("full expense") << QByteArray(
            R"({"id": "t1", "type": "expense", "date": "2026-03-05", "amountCents": 1250,
                "accountId": "a1", "toAccountId": null, "categoryId": "c1", "expenseKind": "regular",
                "subscriptionId": "s1", "description": "Ρεύμα", "notes": "ΔΕΗ Μαρτίου"})")
                                      << Transaction{"t1",          TxType::expense,      "2026-03-05",
                                                     1250,          text("a1"),           std::nullopt,
                                                     text("c1"),    ExpenseKind::regular, text("s1"),
                                                     text("Ρεύμα"), text("ΔΕΗ Μαρτίου")};
        QTest::addRow("transfer with absent optionals")
            << QByteArray(R"({"id": "t2", "type": "transfer", "date": "2026-03-06", "amountCents": 5000,
                "accountId": "a1", "toAccountId": "a2"})")
            << Transaction{"t2", TxType::transfer, "2026-03-06", 5000, text("a1"), text("a2"), {}, {}, {}, {}, {}};
        // An unknown expense kind reads as one_off, but a null one gives no kind at all, as the
        // next row shows.
        QTest::addRow("unknown expense kind reads as one-off")
            << QByteArray(R"({"id": "t3", "type": "expense", "date": "2026-03-05", "expenseKind": "impulse"})")
            << Transaction{"t3", TxType::expense, "2026-03-05", 0, {}, {}, {}, ExpenseKind::one_off, {}, {}, {}};
        QTest::addRow("null expense kind reads as none")
            << QByteArray(R"({"id": "t4", "type": "income", "date": "2026-03-05", "expenseKind": null})")
            << Transaction{"t4", TxType::income, "2026-03-05", 0, {}, {}, {}, {}, {}, {}, {}};
        // amountCents goes through readInt, so 1999.5 rounds to 2000.
        QTest::addRow("real amount rounds")
            << QByteArray(R"({"id": "t5", "type": "income", "date": "2026-03-05", "amountCents": 1999.5})")
            << Transaction{"t5", TxType::income, "2026-03-05", 2000, {}, {}, {}, {}, {}, {}, {}};
        QTest::addRow("integer text amount")
            << QByteArray(R"({"id": "t6", "type": "income", "date": "2026-03-05", "amountCents": "1999"})")
            << Transaction{"t6", TxType::income, "2026-03-05", 1999, {}, {}, {}, {}, {}, {}, {}};
        QTest::addRow("decimal text amount reads as zero")
            << QByteArray(R"({"id": "t7", "type": "income", "date": "2026-03-05", "amountCents": "19.99"})")
            << Transaction{"t7", TxType::income, "2026-03-05", 0, {}, {}, {}, {}, {}, {}, {}};
        // Reference ids go through readStr, so a numeric 17 becomes the text "17".
        QTest::addRow("numeric account id reads as text")
            << QByteArray(R"({"id": "t8", "type": "income", "date": "2026-03-05", "accountId": 17})")
            << Transaction{"t8", TxType::income, "2026-03-05", 0, text("17"), {}, {}, {}, {}, {}, {}};
    }

    void transaction()
    {
        QFETCH(QByteArray, json);
        QFETCH(Transaction, expected);
        const auto [fromTree, inPlace] = bothWays(json, &Transaction::fromJson);
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
    }

    void subscription_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Subscription>("expected");

        QTest::addRow("full record") << QByteArray(
            R"({"id": "s1", "name": "Netflix", "amountCents": 1399, "intervalMonths": 1,
                "firstChargeDate": "2025-01-15", "nextChargeDate": "2026-03-15", "cancelledAt": null,
                "accountId": "a1", "categoryId": "c2", "notes": "Οικογενειακό", "active": true,
                "monthlyCents": 1399, "yearlyCents": 16788, "daysUntilNext": 10})")
                                     << Subscription{"s1",
                                                     "Netflix",
                                                     1399,
                                                     1,
                                                     "2025-01-15",
                                                     text("2026-03-15"),
                                                     std::nullopt,
                                                     text("a1"),
                                                     text("c2"),
                                                     text("Οικογενειακό"),
                                                     true,
                                                     1399,
                                                     10};
        // active must be a real boolean; the text "true" leaves it false.
        QTest::addRow("active as text is not active")
            << QByteArray(R"({"id": "s2", "firstChargeDate": "2025-01-15", "active": "true"})")
            << Subscription{"s2", "", 0, 0, "2025-01-15", {}, {}, {}, {}, {}, false, 0, {}};
        QTest::addRow("absent days until next is none")
            << QByteArray(R"({"id": "s3", "firstChargeDate": "2025-01-15", "active": true})")
            << Subscription{"s3", "", 0, 0, "2025-01-15", {}, {}, {}, {}, {}, true, 0, {}};
        QTest::addRow("null days until next is none")
            << QByteArray(R"({"id": "s4", "firstChargeDate": "2025-01-15", "daysUntilNext": null})")
            << Subscription{"s4", "", 0, 0, "2025-01-15", {}, {}, {}, {}, {}, false, 0, {}};
        // A daysUntilNext of 0 stays a present zero, distinct from absent or null.
        QTest::addRow("zero days until next is zero")
            << QByteArray(R"({"id": "s5", "firstChargeDate": "2025-01-15", "daysUntilNext": 0,
                "cancelledAt": "2026-04-01"})")
            << Subscription{"s5", "", 0, 0, "2025-01-15", {}, text("2026-04-01"), {}, {}, {}, false, 0, 0};
    }

    void subscription()
    {
        QFETCH(QByteArray, json);
        QFETCH(Subscription, expected);
        const auto [fromTree, inPlace] = bothWays(json, &Subscription::fromJson);
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
    }

    void intervalLabel_data()
    {
        QTest::addColumn<qint64>("months");
        QTest::addColumn<QString>("expected");

        QTest::addRow("monthly") << qint64(1) << QString::fromUtf8("Μηνιαία");
        QTest::addRow("two months") << qint64(2) << QString::fromUtf8("Διμηνιαία");
        QTest::addRow("quarterly") << qint64(3) << QString::fromUtf8("Τριμηνιαία");
        QTest::addRow("half-yearly") << qint64(6) << QString::fromUtf8("Εξαμηνιαία");
        QTest::addRow("yearly") << qint64(12) << QString::fromUtf8("Ετήσια");
        // Counts without a named label fall back to a general form that carries the number.
        QTest::addRow("four months") << qint64(4) << QString::fromUtf8("Κάθε 4 μήνες");
        QTest::addRow("two years") << qint64(24) << QString::fromUtf8("Κάθε 24 μήνες");
    }

    void intervalLabel()
    {
        QFETCH(qint64, months);
        QFETCH(QString, expected);
        Subscription subscription;
        subscription.intervalMonths = months;
        QCOMPARE(subscription.intervalLabel(), expected);
    }

    void summary()
    {
        // The summary is read only from a tree; no in-place pass is made here.
        const Summary summary = Summary::fromJson(parsed(kFullSummaryJson));

        // The nine expected KPI values are 1 to 9, so yearIncomeCents (99) is not among them.
        // Neither category nor account entries keep their id. The missing parts of the second
        // month, category and account read as zeros or defaults, and the account kind stays text,
        // here "other".
        const Summary expected{
            .year = 2026,
            .today = "2026-03-05",
            .kpis = {1, 2, 3, 4, 5, 6, 7, 8, 9},
            .months = {{1, 10, 20, 30, 40, 100, 300, 200}, {2, 0, 0, 0, 0, 0, 0, 0}},
            .categories = {{QString::fromUtf8("Σούπερ μάρκετ"), "expense", "cart", "#ef4444", 50000, 12000, 15000},
                           {"", "expense", "tag", "#6b7280", 0, 0, 0}},
            .accounts = {{QString::fromUtf8("Μετρητά"), "cash", 4200}, {"", "other", 0}},
            .upcoming = {{"Spotify", 999, "2026-03-09"}},
        };
        QCOMPARE(summary, expected);
    }

    void auditEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<AuditEntry>("expected");

        QTest::addRow("utc instant") << QByteArray(
            R"({"event": "login", "createdAt": "2026-03-05T10:00:00Z", "ip": "10.0.0.1"})")
                                     << AuditEntry{"login", utc(2026, 3, 5, 10, 0), text("10.0.0.1")};
        // 12:30:00.250 at +02:00 is 10:30:00.250 UTC.
        QTest::addRow("offset instant without ip")
            << QByteArray(R"({"event": "mfa_enabled", "createdAt": "2026-03-05T12:30:00.250+02:00"})")
            << AuditEntry{"mfa_enabled", utc(2026, 3, 5, 10, 30).addMSecs(250), std::nullopt};
    }

    void auditEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(AuditEntry, expected);
        const auto [fromTree, inPlace] = bothWays(json, &AuditEntry::fromJson);
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
        // Decoded instants are converted to local time; the comparison above still holds because
        // equality compares moments in time.
        QCOMPARE(inPlace.createdAt.timeSpec(), Qt::LocalTime);
    }

    void sessionInfo_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SessionInfo>("expected");

        QTest::addRow("current device") << QByteArray(
            R"({"id": "d1", "createdAt": "2026-01-01T08:00:00Z", "lastSeenAt": "2026-03-05T10:00:00Z",
                "ip": "10.0.0.1", "deviceName": "Windows PC", "userAgent": "mirvo/1.0", "current": true})")
                                        << SessionInfo{"d1", utc(2026, 3, 5, 10, 0), text("10.0.0.1"),
                                                       text("Windows PC"), true};
        // current, like active, must be a real boolean.
        QTest::addRow("current as text is not current")
            << QByteArray(R"({"id": "d2", "createdAt": "2026-01-01T08:00:00Z", "lastSeenAt": "2026-03-05T10:00:00Z",
                "current": "true"})")
            << SessionInfo{"d2", utc(2026, 3, 5, 10, 0), {}, {}, false};
    }

    void sessionInfo()
    {
        QFETCH(QByteArray, json);
        QFETCH(SessionInfo, expected);
        const auto [fromTree, inPlace] = bothWays(json, &SessionInfo::fromJson);
        QCOMPARE(fromTree, expected);
        QCOMPARE(inPlace, expected);
        QCOMPARE(inPlace.lastSeenAt.timeSpec(), Qt::LocalTime);
    }

    void listKeepsServerOrder()
    {
        // Elements keep the server's order and are not sorted by id.
        const QList<Account> accounts = modelsFromJson<Account>(parsed(R"([
            {"id": "b", "openingBalanceDate": "2026-01-01"}, {"id": "a", "openingBalanceDate": "2026-01-01"}])"));
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts[0].id, QString("b"));
        QCOMPARE(accounts[1].id, QString("a"));
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Json>("json");

        QTest::addRow("account without id") << "Account" << parsed(R"({"openingBalanceDate": "2026-01-01"})");
        QTest::addRow("account with null id")
            << "Account" << parsed(R"({"id": null, "openingBalanceDate": "2026-01-01"})");
        // A record's own id must be text: a numeric id fails here, although a numeric reference id
        // reads as text.
        QTest::addRow("account with numeric id")
            << "Account" << parsed(R"({"id": 7, "openingBalanceDate": "2026-01-01"})");
        QTest::addRow("account without opening date") << "Account" << parsed(R"({"id": "a1"})");
        // The name is read strictly, unlike readStr, which turns a number into text.
        QTest::addRow("account with numeric name")
            << "Account" << parsed(R"({"id": "a1", "name": 5, "openingBalanceDate": "2026-01-01"})");
        QTest::addRow("account that is a list") << "Account" << parsed(R"(["a1"])");
        QTest::addRow("list that is an object") << "Account list" << parsed(R"({"id": "a1"})");
        // One bad element fails the whole list instead of being skipped.
        QTest::addRow("list with one bad element")
            << "Account list" << parsed(R"([{"id": "a1", "openingBalanceDate": "2026-01-01"}, {"id": "a2"}])");
        QTest::addRow("category with numeric color") << "Category" << parsed(R"({"id": "c1", "color": 6})");
        // An unknown transaction type fails, unlike an unknown account kind, which falls back to
        // other.
        QTest::addRow("transaction of unknown type")
            << "Transaction" << parsed(R"({"id": "t1", "type": "refund", "date": "2026-03-05"})");
        QTest::addRow("transaction without type") << "Transaction" << parsed(R"({"id": "t1", "date": "2026-03-05"})");
        QTest::addRow("transaction without date") << "Transaction" << parsed(R"({"id": "t1", "type": "income"})");
        QTest::addRow("subscription without first charge") << "Subscription" << parsed(R"({"id": "s1"})");
        QTest::addRow("summary without today") << "Summary" << [] {
            Json summary = validSummary();
            summary.erase("today");
            return summary;
        }();
        // A null kpis counts as missing.
        QTest::addRow("summary without kpis") << "Summary" << summaryWith("kpis", "null");
        QTest::addRow("summary with kpis as list") << "Summary" << summaryWith("kpis", "[]");
        QTest::addRow("summary with months as object") << "Summary" << summaryWith("months", "{}");
        QTest::addRow("summary month that is a number") << "Summary" << summaryWith("months", "[1]");
        QTest::addRow("summary category without id") << "Summary" << summaryWith("categories", R"([{"name": "x"}])");
        QTest::addRow("summary account without id") << "Summary" << summaryWith("accounts", R"([{"name": "x"}])");
        QTest::addRow("upcoming charge without date") << "Summary" << summaryWith("upcoming", R"([{"id": "s1"}])");
        QTest::addRow("audit entry without event")
            << "AuditEntry" << parsed(R"({"createdAt": "2026-03-05T10:00:00Z"})");
        QTest::addRow("audit instant that is a number")
            << "AuditEntry" << parsed(R"({"event": "login", "createdAt": 5})");
        QTest::addRow("session without id")
            << "SessionInfo"
            << parsed(R"({"createdAt": "2026-01-01T08:00:00Z", "lastSeenAt": "2026-03-05T10:00:00Z"})");
    }

    void malformed()
    {
        QFETCH(QString, model);
        QFETCH(Json, json);
        QVERIFY_THROWS_EXCEPTION(MalformedRecord, readAs(model, json));
        // The tree is dumped and parsed again as a document, so the same row also fails when read
        // in place.
        const JsonDocument document = documentOf(QByteArray::fromStdString(json.dump()));
        QVERIFY_THROWS_EXCEPTION(MalformedRecord, readAs(model, document.root()));
    }

    void unparsableInstant_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Json>("json");

        // A text instant that does not parse throws DateTimeFormatError, while an instant that is
        // a number is malformed.
        QTest::addRow("audit entry") << "AuditEntry" << parsed(R"({"event": "login", "createdAt": "yesterday"})");
        QTest::addRow("session last seen")
            << "SessionInfo"
            << parsed(R"({"id": "d1", "createdAt": "2026-01-01T08:00:00Z", "lastSeenAt": "2026-13-05"})");
        // createdAt is not among SessionInfo's compared fields, yet it is still parsed, and a bad
        // value fails the whole record.
        QTest::addRow("session created, though not kept")
            << "SessionInfo"
            << parsed(R"({"id": "d1", "createdAt": "not a date", "lastSeenAt": "2026-03-05T10:00:00Z"})");
    }

    void unparsableInstant()
    {
        QFETCH(QString, model);
        QFETCH(Json, json);
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, readAs(model, json));
        const JsonDocument document = documentOf(QByteArray::fromStdString(json.dump()));
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, readAs(model, document.root()));
    }

    void accountKinds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");

        QTest::addRow("bank") << 0 << "bank" << QString::fromUtf8("Τράπεζα");
        QTest::addRow("cash") << 1 << "cash" << QString::fromUtf8("Μετρητά");
        QTest::addRow("card") << 2 << "card" << QString::fromUtf8("Κάρτα");
        QTest::addRow("ewallet") << 3 << "ewallet" << QString::fromUtf8("E-wallet");
        QTest::addRow("other") << 4 << "other" << QString::fromUtf8("Άλλο");
    }

    void accountKinds()
    {
        QFETCH(int, index);
        QFETCH(QString, wire);
        QFETCH(QString, label);
        // The order of kAccountKinds defines each kind's position; at throws for an index outside
        // it.
        const AccountKind kind = kAccountKinds.at(static_cast<std::size_t>(index));
        QCOMPARE(position(kind), index);
        QCOMPARE(wireName(kind), wire);
        QCOMPARE(mirvo::label(kind), label);
        const Json json{{"id", "a1"}, {"openingBalanceDate", "2026-01-01"}, {"kind", wire.toStdString()}};
        // Reading the wire name back through fromJson must give the same kind, so names and
        // parsing stay in step.
        QCOMPARE(Account::fromJson(json).kind, kind);
    }

    void txTypes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");

        QTest::addRow("expense") << 0 << "expense" << QString::fromUtf8("Έξοδο");
        QTest::addRow("income") << 1 << "income" << QString::fromUtf8("Έσοδο");
        QTest::addRow("transfer") << 2 << "transfer" << QString::fromUtf8("Μεταφορά");
    }

    void txTypes()
    {
        QFETCH(int, index);
        QFETCH(QString, wire);
        QFETCH(QString, label);
        const TxType type = kTxTypes.at(static_cast<std::size_t>(index));
        QCOMPARE(position(type), index);
        QCOMPARE(wireName(type), wire);
        QCOMPARE(mirvo::label(type), label);
        const Json json{{"id", "t1"}, {"date", "2026-03-05"}, {"type", wire.toStdString()}};
        // The same round trip holds for transaction types.
        QCOMPARE(Transaction::fromJson(json).type, type);
    }

    void expenseKinds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("longLabel");
        QTest::addColumn<QString>("shortLabel");

        QTest::addRow("unplanned") << 0 << "unplanned" << QString::fromUtf8("Μη προγραμματισμένο")
                                   << QString::fromUtf8("Μη προγρ.");
        QTest::addRow("one_off") << 1 << "one_off" << QString::fromUtf8("Ανεξάρτητο / Εφάπαξ")
                                 << QString::fromUtf8("Εφάπαξ");
        QTest::addRow("regular") << 2 << "regular" << QString::fromUtf8("Τακτικό / Πάγιο")
                                 << QString::fromUtf8("Πάγιο");
        QTest::addRow("subscription") << 3 << "subscription" << QString::fromUtf8("Συνδρομή")
                                      << QString::fromUtf8("Συνδρομή");
    }

    void expenseKinds()
    {
        QFETCH(int, index);
        QFETCH(QString, wire);
        QFETCH(QString, longLabel);
        QFETCH(QString, shortLabel);
        const ExpenseKind kind = kExpenseKinds.at(static_cast<std::size_t>(index));
        QCOMPARE(position(kind), index);
        QCOMPARE(wireName(kind), wire);
        QCOMPARE(mirvo::longLabel(kind), longLabel);
        QCOMPARE(mirvo::shortLabel(kind), shortLabel);
        const Json json{{"id", "t1"}, {"type", "expense"}, {"date", "2026-03-05"}, {"expenseKind", wire.toStdString()}};
        // The expected kind is wrapped in an optional because a transaction may have no expense
        // kind.
        QCOMPARE(Transaction::fromJson(json).expenseKind, std::optional(kind));
    }
};

QTEST_GUILESS_MAIN(ModelsTest)
#include "models_test.moc"
