/*
 * Checks the yearly summary endpoint against totals worked out by hand from one fixed data set.
 * Fixture signs a user in and, through its post and tx helpers, creates three accounts, four
 * categories, two budgets, eight transactions and three subscriptions, archiving one account and
 * one category. Each slot builds a fresh Fixture and calls summary(year). The slots then compare
 * the key totals, the twelve month rows, per-category and per-account figures and the upcoming
 * charges with the hand sums; byId picks entries out of a list by id.
 */
#include "test_server.h"

#include <QTest>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

// A small year, reckoned by hand. The server's today is 2026-03-15.
struct Fixture {
    TestServer server;
    std::string token;
    std::string bank, cash, card, food, salary, spare, archived;

    std::string post(const std::string &path, const Json &body)
    {
        const Reply reply = server.post(path, body, token);
        // Any answer other than 201 records a failure with the reply text, so a broken fixture
        // shows which creation the server refused.
        if (reply.status != 201)
            QTest::qFail(("fixture refused: " + reply.text).c_str(), __FILE__, __LINE__);
        return reply.data().value("id", "");
    }

    void tx(const std::string &type, const std::string &date, std::int64_t cents, const std::string &account,
            const Json &category, const Json &kind, const Json &to = nullptr)
    {
        post("/api/v1/transactions",
             {{"type", type},
              {"date", date},
              {"amountCents", cents},
              {"accountId", account},
              {"toAccountId", to},
              {"categoryId", category},
              {"expenseKind", kind},
              {"description", ""},
              {"notes", ""}});
    }

    Fixture()
    {
        token = server.signedInUser("sum@example.org");
        const auto account = [this](const char *name, std::int64_t cents, const char *date) {
            return post(
                "/api/v1/accounts",
                {{"name", name}, {"kind", "bank"}, {"openingBalanceCents", cents}, {"openingBalanceDate", date}});
        };
        // The bank opens on 2025-12-31, after the 2025-12-20 expense below, and cash opens on
        // 2026-01-31, after its 2026-01-20 expense. The balance figures show that both earlier
        // expenses are left out of balances.
        bank = account("Τράπεζα", 100000, "2025-12-31");
        cash = account("Μετρητά", 5000, "2026-01-31");
        card = account("Κάρτα", 0, "2025-12-31");
        server.patch("/api/v1/accounts/" + card, {{"archived", true}}, token);
        const auto category = [this](const char *name, const char *kind) {
            return post("/api/v1/categories", {{"name", name}, {"kind", kind}, {"icon", "cart"}, {"color", "#2f855a"}});
        };
        food = category("Φαγητό", "expense");
        salary = category("Μισθός", "income");
        spare = category("Δώρα", "expense");
        archived = category("Παλιά", "expense");
        server.patch("/api/v1/categories/" + archived, {{"archived", true}}, token);
        server.put("/api/v1/budgets/" + food, {{"monthlyCents", 30000}}, token);
        server.put("/api/v1/budgets/" + spare, {{"monthlyCents", 5000}}, token);

        // Dated 2025, this is the only expense that counts in the 2025 summary.
        tx("expense", "2025-12-20", 7000, bank, food, "regular");
        tx("expense", "2026-01-05", 10000, bank, food, "regular");
        tx("expense", "2026-01-20", 2000, cash, food, "unplanned");
        tx("income", "2026-02-01", 150000, bank, salary, nullptr);
        tx("expense", "2026-02-14", 3000, bank, food, "one_off");
        tx("expense", "2026-03-02", 4000, bank, food, "regular");
        tx("transfer", "2026-03-10", 20000, bank, nullptr, nullptr, cash);
        // 2026-03-20 lies after the fixture's today, so this expense appears in March's figures
        // but not in the bank balance.
        tx("expense", "2026-03-20", 500, bank, food, "unplanned");

        const auto subscription
            = [this](const char *name, std::int64_t cents, int interval, const char *first, const Json &cancelled) {
                  post("/api/v1/subscriptions",
                       {{"name", name},
                        {"amountCents", cents},
                        {"intervalMonths", interval},
                        {"firstChargeDate", first},
                        {"accountId", bank},
                        {"categoryId", nullptr},
                        {"notes", ""},
                        {"cancelledAt", cancelled}});
              };
        // Monthly from 2026-01-31, this subscription has charged twice by today, in January and
        // February. Its next charge, 2026-03-31, is within 30 days.
        subscription("Μουσική", 999, 1, "2026-01-31", nullptr);
        subscription("Ασφάλεια", 6000, 3, "2026-04-05", nullptr);
        // Cancelled before its first charge, this subscription adds nothing to any total.
        subscription("Παλιό γυμναστήριο", 3000, 1, "2027-01-01", "2026-03-01");
    }

    Json summary(int year) { return server.get("/api/v1/summary?year=" + std::to_string(year), token).data(); }
};

// Gives a null Json when no entry has the id, which the archived-category check relies on.
Json byId(const Json &list, const std::string &id)
{
    for (const auto &entry : list)
        if (entry["id"] == id)
            return entry;
    return nullptr;
}

} // namespace

class SummaryTest : public QObject {
    Q_OBJECT

private slots:
    void keyFigures()
    {
        Fixture f;
        const Json s = f.summary(2026);
        QCOMPARE(s["year"].get<int>(), 2026);
        QCOMPARE(s["today"].get<std::string>(), std::string("2026-03-15"));
        const Json &k = s["kpis"];
        // Bank: 100000 - 10000 + 150000 - 3000 - 4000 - 20000 = 213000, minus two 999 charges =
        // 211002. Cash: 5000 + 20000 = 25000.
        QCOMPARE(k["totalBalanceCents"].get<std::int64_t>(), std::int64_t(211002 + 25000));
        // January is 10000 + 2000 + 999, February 3000 + 999, and March 4000 + 500. March's
        // subscription charge falls after today and is not counted.
        QCOMPARE(k["yearExpensesCents"].get<std::int64_t>(), std::int64_t(12999 + 3999 + 4500));
        QCOMPARE(k["yearIncomeCents"].get<std::int64_t>(), std::int64_t(150000));
        QCOMPARE(k["avgMonthlyExpensesCents"].get<std::int64_t>(), std::int64_t(7166)); // 21498 / 3 months so far
        QCOMPARE(k["thisMonthExpensesCents"].get<std::int64_t>(), std::int64_t(4500));
        QCOMPARE(k["thisMonthIncomeCents"].get<std::int64_t>(), std::int64_t(0));
        // The quarterly 6000 counts as 2000 a month. The yearly figure is 999 × 12 plus 6000 × 4.
        QCOMPARE(k["subscriptionsMonthlyCents"].get<std::int64_t>(), std::int64_t(999 + 2000));
        QCOMPARE(k["subscriptionsYearlyCents"].get<std::int64_t>(), std::int64_t(11988 + 24000));
        // From 2026-03-15, the charges on 03-31 and 04-05 fall within 30 days, while the next
        // music charge on 04-30 does not.
        QCOMPARE(k["upcoming30Cents"].get<std::int64_t>(), std::int64_t(999 + 6000));
        QCOMPARE(k["upcoming30Count"].get<int>(), 2);
    }

    void months_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<qint64>>("figures"); // unplanned, oneOff, regular, subscription, expenses, income, net
        QTest::addRow("January") << 1 << QList<qint64>{2000, 0, 10000, 999, 12999, 0, -12999};
        QTest::addRow("February") << 2 << QList<qint64>{0, 3000, 0, 999, 3999, 150000, 146001};
        QTest::addRow("March, with a dated future expense") << 3 << QList<qint64>{500, 0, 4000, 0, 4500, 0, -4500};
        QTest::addRow("April, nothing yet") << 4 << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
    }

    void months()
    {
        QFETCH(int, month);
        QFETCH(QList<qint64>, figures);
        Fixture f;
        const Json months = f.summary(2026)["months"];
        QCOMPARE(months.size(), size_t(12));
        // months is ordered January first, so month - 1 indexes it.
        const Json &m = months[static_cast<size_t>(month - 1)];
        QCOMPARE(m["month"].get<int>(), month);
        const char *keys[] = {"unplanned", "oneOff", "regular", "subscription", "expenses", "income", "net"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(qint64(m[keys[i]].get<std::int64_t>()), figures[i]);
    }

    void categoriesAccountsAndUpcoming()
    {
        Fixture f;
        const Json s = f.summary(2026);
        const Json food = byId(s["categories"], f.food);
        // 19500 in all; the 7000 of 2025 falls outside the year.
        QCOMPARE(food["yearCents"].get<std::int64_t>(), std::int64_t(10000 + 2000 + 3000 + 4000 + 500));
        QCOMPARE(food["monthCents"].get<std::int64_t>(), std::int64_t(4500));
        QCOMPARE(food["budgetCents"].get<std::int64_t>(), std::int64_t(30000));
        QCOMPARE(food["kind"].get<std::string>(), std::string("expense"));
        // Salary's 150000 is larger than food's 19500, so it is listed first.
        QVERIFY(s["categories"][0]["id"] == f.salary); // largest year total first
        QCOMPARE(byId(s["categories"], f.salary)["yearCents"].get<std::int64_t>(), std::int64_t(150000));
        const Json spare = byId(s["categories"], f.spare);
        // A budgeted category with no spending is still listed, with a zero total.
        QCOMPARE(spare["yearCents"].get<std::int64_t>(), std::int64_t(0));
        QCOMPARE(spare["budgetCents"].get<std::int64_t>(), std::int64_t(5000));
        QVERIFY(byId(s["categories"], f.archived).is_null());

        QCOMPARE(s["accounts"].size(), size_t(2)); // the archived card is left out
        QCOMPARE(byId(s["accounts"], f.bank)["balanceCents"].get<std::int64_t>(), std::int64_t(211002));
        QCOMPARE(byId(s["accounts"], f.cash)["balanceCents"].get<std::int64_t>(), std::int64_t(25000));
        QCOMPARE(byId(s["accounts"], f.cash)["kind"].get<std::string>(), std::string("bank"));

        QCOMPARE(s["upcoming"].size(), size_t(2));
        QCOMPARE(s["upcoming"][0]["date"].get<std::string>(), std::string("2026-03-31"));
        QCOMPARE(s["upcoming"][0]["name"].get<std::string>(), std::string("Μουσική"));
        QCOMPARE(s["upcoming"][0]["amountCents"].get<int>(), 999);
        QCOMPARE(s["upcoming"][1]["date"].get<std::string>(), std::string("2026-04-05"));
    }

    void earlierYear()
    {
        Fixture f;
        const Json s = f.summary(2025);
        QCOMPARE(s["kpis"]["yearExpensesCents"].get<std::int64_t>(), std::int64_t(7000));
        // 7000 / 12 is 583.33, and integer cents give 583. In 2026 only three months have passed,
        // so that average divides by 3.
        QCOMPARE(s["kpis"]["avgMonthlyExpensesCents"].get<std::int64_t>(), std::int64_t(583)); // 7000 / 12
        QCOMPARE(s["months"][11]["regular"].get<std::int64_t>(), std::int64_t(7000));
        // Balances and the current month do not depend on the year shown.
        QCOMPARE(s["kpis"]["totalBalanceCents"].get<std::int64_t>(), std::int64_t(236002));
        QCOMPARE(s["kpis"]["thisMonthExpensesCents"].get<std::int64_t>(), std::int64_t(4500));
    }

    void yearIsRequired()
    {
        Fixture f;
        // A non-numeric year and a missing year are both refused as VALIDATION.
        QCOMPARE(f.server.get("/api/v1/summary?year=abc", f.token).errorCode(), std::string("VALIDATION"));
        QCOMPARE(f.server.get("/api/v1/summary", f.token).errorCode(), std::string("VALIDATION"));
    }
};

QTEST_GUILESS_MAIN(SummaryTest)
#include "summary_test.moc"
