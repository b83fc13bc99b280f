/*
 * Drives the finance API end to end through TestServer. Each test signs users in, builds accounts,
 * categories, transactions and subscriptions through Ledger, and reads them back over HTTP. Ledger
 * holds only a server reference and an access token; tests that move the clock log in again and
 * replace the token before reading. The cases cover balances around opening dates and today,
 * validation of one bad field at a time, range filtering and ordering, edits and deletions,
 * subscription charges and cancellation, and isolation between users.
 */
#include "test_server.h"

#include <QTest>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

// The server's clock stands at 2026-03-15 (TestServer::kStart).
struct Ledger {
    // The server is held by reference, so a Ledger must not outlive its TestServer; token is sent
    // with every call and may be replaced after a new login.
    TestServer &server;
    std::string token;

    // Posts a bank account and returns its id, or an empty string when the reply carries no id,
    // for example when creation is refused.
    std::string account(const std::string &name, std::int64_t opening, const std::string &date)
    {
        const Reply reply = server.post(
            "/api/v1/accounts",
            {{"name", name}, {"kind", "bank"}, {"openingBalanceCents", opening}, {"openingBalanceDate", date}}, token);
        return reply.data().value("id", "");
    }

    std::string category(const std::string &name, const std::string &kind)
    {
        const Reply reply = server.post("/api/v1/categories",
                                        {{"name", name}, {"kind", kind}, {"icon", "tag"}, {"color", "#2f855a"}}, token);
        return reply.data().value("id", "");
    }

    // Every field is sent explicitly. toAccountId and categoryId default to JSON null, and
    // expenseKind is sent only for expenses and as null otherwise, so the default "regular" never
    // reaches income or transfers. The whole Reply is returned so callers can read its status or
    // id.
    Reply transaction(const std::string &type, const std::string &date, std::int64_t cents, const std::string &account,
                      const Json &to = nullptr, const Json &category = nullptr, const Json &kind = "regular")
    {
        return server.post("/api/v1/transactions",
                           {{"type", type},
                            {"date", date},
                            {"amountCents", cents},
                            {"accountId", account},
                            {"toAccountId", to},
                            {"categoryId", category},
                            {"expenseKind", type == "expense" ? kind : Json()},
                            {"description", ""},
                            {"notes", ""}},
                           token);
    }

    // Returns the whole Reply so callers can check its status and read fields such as
    // nextChargeDate; the category is always null and the account is null unless one is given.
    Reply subscription(const std::string &name, std::int64_t cents, int interval, const std::string &first,
                       const Json &account = nullptr)
    {
        return server.post("/api/v1/subscriptions",
                           {{"name", name},
                            {"amountCents", cents},
                            {"intervalMonths", interval},
                            {"firstChargeDate", first},
                            {"accountId", account},
                            {"categoryId", nullptr},
                            {"notes", ""}},
                           token);
    }

    // Scans the account list for the id and returns its balanceCents; -999999 is returned when the
    // id is absent, so a missing account fails any expected balance.
    std::int64_t balance(const std::string &accountId)
    {
        const Json accounts = server.get("/api/v1/accounts", token).data();
        for (const auto &account : accounts)
            if (account["id"] == accountId)
                return account["balanceCents"];
        return -999999;
    }

    // The query is appended as given, so a non-empty one must begin with "?".
    Json transactions(const std::string &query = "")
    {
        return server.get("/api/v1/transactions" + query, token).data();
    }
};

} // namespace

class FinanceTest : public QObject {
    Q_OBJECT

private slots:
    void newUserHasDefaultCategories()
    {
        TestServer server;
        const std::string token = server.signedInUser("cats@example.org");
        const Json categories = server.get("/api/v1/categories", token).data();
        // Every default category needs a 7-character colour such as "#2f855a", a non-empty icon
        // and no archive date, and at least two must be of kind income.
        QVERIFY(categories.size() >= 10);
        int incomes = 0;
        for (const auto &category : categories) {
            QVERIFY(category["color"].get<std::string>().size() == 7);
            QVERIFY(!category["icon"].get<std::string>().empty());
            QVERIFY(category["archivedAt"].is_null());
            incomes += category["kind"] == "income" ? 1 : 0;
        }
        QVERIFY(incomes >= 2);
    }

    void balancesCountAfterTheOpeningDateUpToToday()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("bal@example.org")};
        // Bank opens at 100000 on 03-01, and only dates after that up to today count: 100000 +
        // 20000 - 1500 - 3000 - 4000 = 111500. The 7777 on the opening date and the 99999 dated
        // tomorrow are left out.
        const std::string bank = ledger.account("Τράπεζα", 100000, "2026-03-01");
        // Cash opens on 03-10, so the 03-08 transfer does not count for it: 5000 + 4000 - 100 =
        // 8900.
        const std::string cash = ledger.account("Μετρητά", 5000, "2026-03-10");
        ledger.transaction("income", "2026-03-01", 7777, bank); // on the opening date: not counted
        ledger.transaction("income", "2026-03-02", 20000, bank);
        ledger.transaction("expense", "2026-03-05", 1500, bank);
        ledger.transaction("transfer", "2026-03-08", 3000, bank, cash); // before cash's opening date
        ledger.transaction("transfer", "2026-03-12", 4000, bank, cash);
        ledger.transaction("expense", "2026-03-15", 100, cash); // today: counted
        ledger.transaction("expense", "2026-03-16", 99999, bank); // tomorrow: not yet
        QCOMPARE(ledger.balance(bank), std::int64_t(100000 + 20000 - 1500 - 3000 - 4000));
        QCOMPARE(ledger.balance(cash), std::int64_t(5000 + 4000 - 100));
        // One day later 2026-03-16 is today, so the 99999 expense now counts: 111500 - 99999 =
        // 11501. A fresh login supplies the token used for the read.
        server.advance(86400);
        ledger.token = server.login("bal@example.org")["data"]["accessToken"];
        QCOMPARE(ledger.balance(bank), std::int64_t(100000 + 20000 - 1500 - 3000 - 4000 - 99999));
    }

    void transactionValidation_data()
    {
        // Each row is a JSON fragment merged over a valid expense body, with the field the server
        // must name in its error. The markers OTHER_ACCOUNT, OWN_ACCOUNT and INCOME_CATEGORY are
        // replaced by real ids when the test runs.
        QTest::addColumn<QByteArray>("changeText");
        QTest::addColumn<QString>("field");
        QTest::addRow("zero amount") << QByteArray("{\"amountCents\":0}") << "amountCents";
        QTest::addRow("fractional amount") << QByteArray("{\"amountCents\":12.5}") << "amountCents";
        QTest::addRow("amount as text") << QByteArray("{\"amountCents\":\"1200\"}") << "amountCents";
        QTest::addRow("unreal date") << QByteArray("{\"date\":\"2026-02-30\"}") << "date";
        QTest::addRow("unknown type") << QByteArray("{\"type\":\"gift\"}") << "type";
        QTest::addRow("unknown kind") << QByteArray("{\"expenseKind\":\"luxury\"}") << "expenseKind";
        QTest::addRow("foreign account") << QByteArray("{\"accountId\":\"OTHER_ACCOUNT\"}") << "accountId";
        QTest::addRow("income category on expense")
            << QByteArray("{\"categoryId\":\"INCOME_CATEGORY\"}") << "categoryId";
        QTest::addRow("transfer to itself")
            << QByteArray("{\"type\":\"transfer\",\"toAccountId\":\"OWN_ACCOUNT\",\"categoryId\":null}")
            << "toAccountId";
        QTest::addRow("transfer to nowhere")
            << QByteArray("{\"type\":\"transfer\",\"toAccountId\":\"999999\",\"categoryId\":null}") << "toAccountId";
        // A 201-character description and 2001-character notes must both be refused.
        QTest::addRow("long description")
            << QByteArray("{\"description\":\"" + QByteArray(201, 'x') + "\"}") << "description";
        QTest::addRow("long notes") << QByteArray("{\"notes\":\"" + QByteArray(2001, 'x') + "\"}") << "notes";
    }

    void transactionValidation()
    {
        QFETCH(QByteArray, changeText);
        QFETCH(QString, field);
        TestServer server;
        // The other user's account is created first, so OTHER_ACCOUNT becomes a real id that
        // belongs to someone else and must be refused as accountId.
        Ledger other{server, server.signedInUser("other@example.org")};
        const std::string otherAccount = other.account("Ξένος", 0, "2026-01-01");
        Ledger ledger{server, server.signedInUser("val@example.org")};
        const std::string own = ledger.account("Δικός", 0, "2026-01-01");
        const std::string income = ledger.category("Μισθός", "income");
        std::string text = changeText.toStdString();
        // Only the first occurrence of each marker is replaced, which is enough because each row
        // uses a marker at most once.
        for (auto [marker, value] : {std::pair{"OTHER_ACCOUNT", otherAccount}, std::pair{"OWN_ACCOUNT", own},
                                     std::pair{"INCOME_CATEGORY", income}}) {
            const auto at = text.find(marker);
            if (at != std::string::npos)
                text.replace(at, std::string(marker).size(), value);
        }
        // The base body is a valid expense and each row changes only its own keys, so the 400 can
        // be pinned on one field; the transfer rows also null categoryId so toAccountId is the
        // only fault.
        Json body{{"type", "expense"},        {"date", "2026-03-01"},   {"amountCents", 1200},
                  {"accountId", own},         {"toAccountId", nullptr}, {"categoryId", nullptr},
                  {"expenseKind", "regular"}, {"description", ""},      {"notes", ""}};
        const Json change = Json::parse(text);
        for (const auto &[key, value] : change.items())
            body[key] = value;
        const Reply reply = server.post("/api/v1/transactions", body, ledger.token);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.errorCode(), std::string("VALIDATION"));
        QCOMPARE(QString::fromStdString(reply.body["error"]["details"]["field"].get<std::string>()), field);
        // A refused request must leave no transaction behind.
        QCOMPARE(ledger.transactions().size(), size_t(0));
    }

    void transactionsListNewestFirstWithinRange()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("list@example.org")};
        const std::string bank = ledger.account("Τράπεζα", 0, "2026-01-01");
        // Five expenses straddle March. The range 03-01 to 03-31 includes both ends and excludes
        // 02-28 and 04-01, giving 3 results ordered newest first.
        for (const char *date : {"2026-02-28", "2026-03-01", "2026-03-10", "2026-03-31", "2026-04-01"})
            ledger.transaction("expense", date, 100, bank);
        const Json march = ledger.transactions("?from=2026-03-01&to=2026-03-31&limit=1000");
        QCOMPARE(march.size(), size_t(3));
        QCOMPARE(march[0]["date"].get<std::string>(), std::string("2026-03-31"));
        QCOMPARE(march[2]["date"].get<std::string>(), std::string("2026-03-01"));
        // limit=2 caps the same range at two rows.
        QCOMPARE(ledger.transactions("?from=2026-03-01&to=2026-03-31&limit=2").size(), size_t(2));
        // An impossible date in a query parameter gets the same VALIDATION code as one in a body.
        QCOMPARE(server.get("/api/v1/transactions?from=2026-02-30", ledger.token).errorCode(),
                 std::string("VALIDATION"));
        const Json record = march[1];
        for (const char *key : {"id", "type", "date", "amountCents", "accountId", "toAccountId", "categoryId",
                                "expenseKind", "subscriptionId", "description", "notes"})
            QVERIFY2(record.contains(key), key);
    }

    void editAndDeleteTransactions()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("edit@example.org")};
        const std::string bank = ledger.account("Τράπεζα", 0, "2026-01-01");
        const std::string cash = ledger.account("Μετρητά", 0, "2026-01-01");
        // Turning the expense into a transfer to cash, with category and kind nulled, must succeed
        // and credit cash with 500, since 03-02 falls after cash's opening date.
        const std::string id = ledger.transaction("expense", "2026-03-02", 500, bank).data()["id"];
        const Reply edited = server.patch(
            "/api/v1/transactions/" + id,
            {{"type", "transfer"}, {"toAccountId", cash}, {"categoryId", nullptr}, {"expenseKind", nullptr}},
            ledger.token);
        QCOMPARE(edited.status, 200);
        QCOMPARE(edited.data()["type"].get<std::string>(), std::string("transfer"));
        QVERIFY(edited.data()["expenseKind"].is_null());
        QCOMPARE(ledger.balance(cash), std::int64_t(500));
        Ledger intruder{server, server.signedInUser("intruder@example.org")};
        // Another user gets 404 for both delete and patch, so someone else's transaction looks the
        // same as a missing one; only then does the owner's delete succeed.
        QCOMPARE(server.del("/api/v1/transactions/" + id, nullptr, intruder.token).status, 404);
        QCOMPARE(server.patch("/api/v1/transactions/" + id, {{"amountCents", 1}}, intruder.token).status, 404);
        QCOMPARE(server.del("/api/v1/transactions/" + id, nullptr, ledger.token).status, 200);
        QCOMPARE(ledger.transactions().size(), size_t(0));
    }

    void deletingAccountOrCategoryKeepsTransactions()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("keep@example.org")};
        const std::string bank = ledger.account("Τράπεζα", 0, "2026-01-01");
        const std::string food = ledger.category("Φαγητό", "expense");
        // A budget is set on the category so the test can show that deleting the category removes
        // its budget, while the transaction stays with a null accountId and categoryId.
        server.put("/api/v1/budgets/" + food, {{"monthlyCents", 20000}}, ledger.token);
        ledger.transaction("expense", "2026-03-02", 500, bank, nullptr, food);
        QCOMPARE(server.del("/api/v1/accounts/" + bank, nullptr, ledger.token).status, 200);
        QCOMPARE(server.del("/api/v1/categories/" + food, nullptr, ledger.token).status, 200);
        const Json list = ledger.transactions();
        QCOMPARE(list.size(), size_t(1));
        QVERIFY(list[0]["accountId"].is_null());
        QVERIFY(list[0]["categoryId"].is_null());
        QCOMPARE(server.get("/api/v1/budgets", ledger.token).data().size(), size_t(0));
    }

    void accountsAndCategoriesArchiveAndUpdate()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("arch@example.org")};
        const std::string bank = ledger.account("Τράπεζα", 0, "2026-01-01");
        // One patch changes every field and archives the account. The name comes back trimmed, and
        // with no transactions the balance equals the new opening balance of -500.
        const Reply archived = server.patch("/api/v1/accounts/" + bank,
                                            {{"name", " Νέο όνομα "},
                                             {"kind", "card"},
                                             {"openingBalanceCents", -500},
                                             {"openingBalanceDate", "2026-02-01"},
                                             {"archived", true}},
                                            ledger.token);
        QCOMPARE(archived.status, 200);
        QCOMPARE(archived.data()["name"].get<std::string>(), std::string("Νέο όνομα"));
        QCOMPARE(archived.data()["balanceCents"].get<std::int64_t>(), std::int64_t(-500));
        QVERIFY(archived.data()["archivedAt"].is_string());
        QVERIFY(server.patch("/api/v1/accounts/" + bank, {{"archived", false}}, ledger.token)
                    .data()["archivedAt"]
                    .is_null());
        // Invalid values are refused with VALIDATION on both patch and post, and a budget for a
        // category id that does not exist gives 404.
        QCOMPARE(server.patch("/api/v1/accounts/" + bank, {{"kind", "vault"}}, ledger.token).errorCode(),
                 std::string("VALIDATION"));
        QCOMPARE(server
                     .post("/api/v1/categories",
                           {{"name", "X"}, {"kind", "expense"}, {"icon", "tag"}, {"color", "red"}}, ledger.token)
                     .errorCode(),
                 std::string("VALIDATION"));
        QCOMPARE(server.put("/api/v1/budgets/999999", {{"monthlyCents", 100}}, ledger.token).status, 404);
    }

    void chargesAreBookedOnceAndStopAtCancellation()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("subs@example.org")};
        // The monthly charge day is the 31st, and 28 Feb shows shorter months are clamped to their
        // last day. With the clock at 2026-03-15, 31 Jan and 28 Feb are past and the next charge
        // is 2026-03-31, 16 days away.
        const std::string bank = ledger.account("Τράπεζα", 100000, "2025-12-31");
        const Reply created = ledger.subscription("Μουσική", 999, 1, "2026-01-31", bank);
        QCOMPARE(created.status, 201);
        const std::string id = created.data()["id"];
        QCOMPARE(created.data()["nextChargeDate"].get<std::string>(), std::string("2026-03-31"));
        QCOMPARE(created.data()["daysUntilNext"].get<int>(), 16);
        QVERIFY(created.data()["active"] == true);

        // 31 Jan and 28 Feb are due; reading again books nothing twice.
        for (int read = 0; read < 3; ++read) {
            const Json list = ledger.transactions();
            QCOMPARE(list.size(), size_t(2));
            QCOMPARE(list[0]["date"].get<std::string>(), std::string("2026-02-28"));
            QCOMPARE(list[0]["expenseKind"].get<std::string>(), std::string("subscription"));
            QCOMPARE(list[0]["subscriptionId"].get<std::string>(), id);
            QCOMPARE(list[0]["accountId"].get<std::string>(), bank);
        }
        // Two charges of 999 leave 100000 - 1998 = 98002.
        QCOMPARE(ledger.balance(bank), std::int64_t(100000 - 2 * 999));

        // A booked charge that the user deletes stays deleted.
        server.del("/api/v1/transactions/" + ledger.transactions()[0]["id"].get<std::string>(), nullptr, ledger.token);
        QCOMPARE(ledger.transactions().size(), size_t(1));

        server.patch("/api/v1/subscriptions/" + id, {{"cancelledAt", "2026-05-10"}}, ledger.token);
        // Moving the clock past the cancellation date also makes the subscription inactive with no
        // next date; the new login supplies a token for the reads.
        server.setNow(TestServer::kStart + 100 * 86400); // 2026-06-23
        ledger.token = server.login("subs@example.org")["data"]["accessToken"];
        const Json later = ledger.transactions();
        QCOMPARE(later.size(), size_t(1 + 2)); // 31 Mar and 30 Apr; 31 May is after the cancellation
        QCOMPARE(later[0]["date"].get<std::string>(), std::string("2026-04-30"));
        const Json subscription = server.get("/api/v1/subscriptions", ledger.token).data()[0];
        QVERIFY(subscription["active"] == false);
        QVERIFY(subscription["nextChargeDate"].is_null());
        QVERIFY(subscription["daysUntilNext"].is_null());
    }

    void deleteChargesBothWays()
    {
        TestServer server;
        Ledger ledger{server, server.signedInUser("delsub@example.org")};
        // With the clock at 2026-03-15, the subscription on the 10th has charges on 10 Jan, 10 Feb
        // and 10 Mar, and the one on the 20th on 20 Jan and 20 Feb, giving 3 + 2 transactions.
        const std::string keep = ledger.subscription("Κρατώ", 500, 1, "2026-01-10").data()["id"];
        const std::string drop = ledger.subscription("Σβήνω", 700, 1, "2026-01-20").data()["id"];
        QCOMPARE(ledger.transactions().size(), size_t(3 + 2));
        // A deleteCharges value of 2 is refused with VALIDATION.
        QCOMPARE(server.del("/api/v1/subscriptions/" + drop + "?deleteCharges=2", nullptr, ledger.token).errorCode(),
                 std::string("VALIDATION"));
        // With deleteCharges=0 the booked charges stay but lose their subscriptionId while keeping
        // the kind "subscription". With deleteCharges=1 they go, leaving only the three 500-cent
        // charges.
        QCOMPARE(server.del("/api/v1/subscriptions/" + keep + "?deleteCharges=0", nullptr, ledger.token).status, 200);
        QCOMPARE(server.del("/api/v1/subscriptions/" + drop + "?deleteCharges=1", nullptr, ledger.token).status, 200);
        const Json left = ledger.transactions();
        QCOMPARE(left.size(), size_t(3));
        for (const auto &charge : left) {
            QCOMPARE(charge["amountCents"].get<int>(), 500);
            QVERIFY(charge["subscriptionId"].is_null());
            QCOMPARE(charge["expenseKind"].get<std::string>(), std::string("subscription"));
        }
        QCOMPARE(server.get("/api/v1/subscriptions", ledger.token).data().size(), size_t(0));
    }

    void usersNeverSeeEachOther()
    {
        TestServer server;
        // Bob must see none of Anna's accounts, transactions or subscriptions, get 404 on her
        // account and a zero summary. Her balance of 1000 + 500 - 100 = 1400 shows the 03-01
        // charge was booked to her account.
        Ledger anna{server, server.signedInUser("anna@example.org")};
        Ledger bob{server, server.signedInUser("bob@example.org")};
        const std::string annaBank = anna.account("Anna", 1000, "2026-01-01");
        anna.transaction("income", "2026-03-01", 500, annaBank);
        anna.subscription("Anna sub", 100, 1, "2026-03-01", annaBank);
        QCOMPARE(server.get("/api/v1/accounts", bob.token).data().size(), size_t(0));
        QCOMPARE(bob.transactions().size(), size_t(0));
        QCOMPARE(server.get("/api/v1/subscriptions", bob.token).data().size(), size_t(0));
        QCOMPARE(server.patch("/api/v1/accounts/" + annaBank, {{"name", "mine"}}, bob.token).status, 404);
        QCOMPARE(server.del("/api/v1/accounts/" + annaBank, nullptr, bob.token).status, 404);
        const Json summary = server.get("/api/v1/summary?year=2026", bob.token).data();
        QCOMPARE(summary["kpis"]["totalBalanceCents"].get<int>(), 0);
        QCOMPARE(summary["accounts"].size(), size_t(0));
        QCOMPARE(anna.balance(annaBank), std::int64_t(1000 + 500 - 100));
    }
};

QTEST_GUILESS_MAIN(FinanceTest)
#include "finance_test.moc"
