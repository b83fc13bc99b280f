/*
 * Tests the repository layer and its cached queries against a fake HTTP server, each test starting
 * from a fresh fixture. Before every test, init builds a fixture, begins a token session, makes an
 * Api aimed at the fake server, and gives DataQueries and Repo the same lazy api source. Tests
 * register canned replies on the server and keep queries watched through QueryWatch so that they
 * fetch. They then drive Repo tasks with runTask and check the recorded request and which queries
 * fetch again. Data-driven cases pair each test with a `_data` function that supplies its rows.
 */
#include "data/repo.h"

#include "support/client_fixture.h"
#include "support/run_task.h"

#include <QTest>

#include <functional>
#include <limits>
#include <map>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Builds one account record for the given id, used both as a server reply and as a save body.
Json account(const std::string &id)
{
    return {{"id", id},
            {"name", "Τράπεζα"},
            {"kind", "bank"},
            {"openingBalanceCents", 0},
            {"openingBalanceDate", "2026-01-01"},
            {"balanceCents", 100},
            {"archived", false}};
}

}

class RepoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ClientFixture> client;
    // Borrowed from the fixture's own server, so it is only valid until cleanup resets `client`.
    FakeServer *server = nullptr;
    // Shared, and read through apiSource on each call rather than copied into Repo or DataQueries.
    std::shared_ptr<Api> api;
    std::unique_ptr<DataQueries> queries;
    std::unique_ptr<Repo> repo;

    // The lambda captures `this` and returns the current `api` field, so DataQueries and Repo see
    // whatever Api the test holds when they make a request.
    ApiSource apiSource()
    {
        return [this] { return api; };
    }

    // Needs at least one recorded request; when several were made, this is the most recent one.
    RecordedRequest lastRequest() const { return server->requests().back(); }

    // Watches the accounts and the security history until both have loaded once.
    std::pair<QueryWatch, QueryWatch> watchAccountsAndAudit()
    {
        // Replies are registered before the watches start, so the first fetch of each query
        // already finds them.
        server->on("GET", "/api/v1/accounts", Reply::data(Json::array({account("a1")})));
        server->on("GET", "/api/v1/me/audit", Reply::data(Json::array()));
        // The callbacks do nothing; the watches matter only for keeping both queries watched, and
        // they are returned so the caller keeps them alive.
        std::pair<QueryWatch, QueryWatch> watches{QueryWatch(queries->accounts, this, [] {}),
                                                  QueryWatch(queries->audit, this, [] {})};
        // QTRY_VERIFY returns from the enclosing function on failure, so it is wrapped in a void
        // lambda; a function returning a pair could not use it directly.
        [&] { QTRY_VERIFY(queries->accounts.data() && queries->audit.data()); }();
        return watches;
    }

private slots:
    // Runs before every test function and every data row, so no cached query or server route
    // carries over between cases.
    void init()
    {
        client = std::make_unique<ClientFixture>();
        server = client->server.get();
        runTask(client->tokens.beginSession({"access", "refresh", 900}));
        api = client->makeApi(server->url());
        queries = std::make_unique<DataQueries>(client->clock, apiSource());
        // Repo holds the same DataQueries, which is how a successful change can mark cached
        // queries as stale.
        repo = std::make_unique<Repo>(apiSource(), *queries);
    }

    void cleanup()
    {
        // Repo refers to `*queries`, so it is destroyed first; the fixture goes last because the
        // server pointer is borrowed from it.
        repo.reset();
        queries.reset();
        api.reset();
        client.reset();
    }

    void monthKeysCoverTheWholeMonth_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 2024 is a leap year, so its February ends on the 29th, while 2026 ends on the 28th.
        QTest::addRow("leap February") << "2024-02"
                                       << "2024-02-01"
                                       << "2024-02-29";
        QTest::addRow("plain February") << "2026-02"
                                        << "2026-02-01"
                                        << "2026-02-28";
        QTest::addRow("December") << "2025-12"
                                  << "2025-12-01"
                                  << "2025-12-31";
        QTest::addRow("April") << "2026-04"
                               << "2026-04-01"
                               << "2026-04-30";
    }

    void monthKeysCoverTheWholeMonth()
    {
        QFETCH(QString, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        server->on("GET", "/api/v1/transactions", Reply::data(Json::array()));
        QueryWatch watch(queries->transactions(key), this, [] {});
        // Polls the event loop until the fetch completes; the check afterwards expects the key
        // expanded to the first and last day of the month, with a limit of 1000.
        QTRY_VERIFY(queries->transactions(key).data());
        const auto request = lastRequest();
        QCOMPARE(QString::fromStdString(request.queryValue("from")), from);
        QCOMPARE(QString::fromStdString(request.queryValue("to")), to);
        QCOMPARE(request.queryValue("limit"), "1000");
    }

    void readsBudgets_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<qint64>("budget");
        // Fractions are truncated toward zero: 1999.9 becomes 1999 and -2.5 becomes -2.
        QTest::addRow("fraction dropped") << R"([{"categoryId":"c1","monthlyCents":1999.9}])" << qint64(1999);
        // A repeated category keeps its last value, here 7 over 5.
        QTest::addRow("later replaces earlier")
            << R"([{"categoryId":"c1","monthlyCents":5},{"categoryId":"c1","monthlyCents":7}])" << qint64(7);
        QTest::addRow("negative fraction toward zero") << R"([{"categoryId":"c1","monthlyCents":-2.5}])" << qint64(-2);
        // Out-of-range reals and the unsigned 18446744073709551615 clamp to the qint64 limits
        // instead of wrapping.
        QTest::addRow("real beyond qint64")
            << R"([{"categoryId":"c1","monthlyCents":1e20}])" << std::numeric_limits<qint64>::max();
        QTest::addRow("negative real beyond qint64")
            << R"([{"categoryId":"c1","monthlyCents":-1e20}])" << std::numeric_limits<qint64>::min();
        QTest::addRow("unsigned beyond qint64")
            << R"([{"categoryId":"c1","monthlyCents":18446744073709551615}])" << std::numeric_limits<qint64>::max();
    }

    void readsBudgets()
    {
        QFETCH(QString, list);
        QFETCH(qint64, budget);
        const Budgets budgets = budgetsFromJson(Json::parse(list.toStdString()));
        QCOMPARE(budgets.value("c1"), budget);
        // A category that is missing from the list has no entry at all.
        QVERIFY(!budgets.contains("c2"));
    }

    void refusesMalformedBudgets()
    {
        // A number sent as a string ("5") is refused as a malformed record, not converted.
        QVERIFY_THROWS_EXCEPTION(MalformedRecord,
                                 budgetsFromJson(Json::parse(R"([{"categoryId":"c1","monthlyCents":"5"}])")));
    }

    void buildsTransactionBodies_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // A kind of -1 leaves expenseKind unset. Transfers keep toAccountId and null the category;
        // income keeps the category and nulls toAccountId. Keys appear in a fixed order.
        QTest::addRow("transfer")
            << int(TxType::transfer) << -1
            << R"({"type":"transfer","date":"2026-03-05","amountCents":1250,"accountId":"a1",)"
               R"("toAccountId":"a2","categoryId":null,"expenseKind":null,"description":"Μεταφορά","notes":""})";
        QTest::addRow("income")
            << int(TxType::income) << -1
            << R"({"type":"income","date":"2026-03-05","amountCents":1250,"accountId":"a1",)"
               R"("toAccountId":null,"categoryId":"c1","expenseKind":null,"description":"Μεταφορά","notes":""})";
        // A subscription expense kind is sent as "regular".
        QTest::addRow("subscription expense goes as regular")
            << int(TxType::expense) << int(ExpenseKind::subscription)
            << R"({"type":"expense","date":"2026-03-05","amountCents":1250,"accountId":"a1",)"
               R"("toAccountId":null,"categoryId":"c1","expenseKind":"regular","description":"Μεταφορά","notes":""})";
    }

    void buildsTransactionBodies()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TransactionFields fields;
        fields.type = TxType(type);
        fields.date = "2026-03-05";
        fields.amountCents = 1250;
        fields.accountId = "a1";
        fields.toAccountId = "a2";
        fields.categoryId = "c1";
        // Every field is filled, including both toAccountId and categoryId, so the expected body
        // shows which of them the type keeps.
        if (kind >= 0)
            fields.expenseKind = ExpenseKind(kind);
        // The padded description shows that surrounding spaces are trimmed in the body; notes,
        // never set, go out as an empty string.
        fields.description = "  Μεταφορά ";
        QCOMPARE(QString::fromStdString(transactionBody(fields).dump()), expected);
    }

    void saveCreatesOrUpdates_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // An empty id means a create by POST to the collection. The id "t/7" is appended to the
        // path as it stands, slash included, and the update goes by PATCH.
        QTest::addRow("new") << ""
                             << "POST"
                             << "/api/v1/transactions";
        QTest::addRow("existing") << "t/7"
                                  << "PATCH"
                                  << "/api/v1/transactions/t/7";
    }

    void saveCreatesOrUpdates()
    {
        QFETCH(QString, id);
        QFETCH(QString, method);
        QFETCH(QString, path);
        server->on(method.toStdString(), path.toStdString(), Reply::data(nullptr));
        const Json body = {{"type", "expense"}, {"amountCents", 5}};
        // An empty QString is mapped to nullopt, so the new row calls saveTransaction with no id.
        runTask(repo->saveTransaction(body, id.isEmpty() ? std::nullopt : std::optional<QString>(id)));
        QCOMPARE(QString::fromStdString(lastRequest().method), method);
        QCOMPARE(lastRequest().body, body.dump());
    }

    // Right after a successful save the accounts query is already refetching, while the security
    // audit stays in Data. The server therefore sees accounts twice and the audit once.
    void successfulSaveDropsDataButNotSecurityQueries()
    {
        const auto watches = watchAccountsAndAudit();
        server->on("POST", "/api/v1/transactions", Reply::data(nullptr));
        runTask(repo->saveTransaction(Json::object()));
        QVERIFY(queries->accounts.isFetching());
        QVERIFY(!queries->audit.isFetching());
        QCOMPARE(queries->audit.status(), QueryStatus::Data);
        QTRY_COMPARE(server->count("GET", "/api/v1/accounts"), 2);
        QCOMPARE(server->count("GET", "/api/v1/me/audit"), 1);
    }

    void failedSaveDropsNothing()
    {
        const auto watches = watchAccountsAndAudit();
        // A 422 reply surfaces as ApiException, and the accounts query keeps its data without a
        // second fetch.
        server->on("POST", "/api/v1/accounts", Reply::error(422, "VALIDATION", "Λάθος όνομα."));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(repo->saveMoneyAccount(Json::object())));
        QVERIFY(!queries->accounts.isFetching());
        QCOMPARE(queries->accounts.status(), QueryStatus::Data);
        QCOMPARE(server->count("GET", "/api/v1/accounts"), 1);
    }

    void budgetChangeDropsBudgetsAndSummariesOnly()
    {
        server->on("GET", "/api/v1/budgets", Reply::data(Json::array()));
        server->on("GET", "/api/v1/transactions", Reply::data(Json::array()));
        server->on("PUT", "/api/v1/budgets/c1", Reply::data(nullptr));
        QueryWatch budgets(queries->budgets, this, [] {});
        QueryWatch month(queries->transactions("2026-03"), this, [] {});
        QTRY_VERIFY(queries->budgets.data() && queries->transactions("2026-03").data());
        // The summary query is created but not watched, so it makes no request here.
        queries->summary(2026); // fetched later, when watched
        // Setting a budget to 0 still sends an explicit {"monthlyCents":0} body. Afterwards
        // budgets refetch, but the watched month of transactions does not.
        runTask(repo->setBudget("c1", 0));
        QCOMPARE(lastRequest().body, R"({"monthlyCents":0})");
        QVERIFY(queries->budgets.isFetching());
        QVERIFY(!queries->transactions("2026-03").isFetching());
        QTRY_COMPARE(server->count("GET", "/api/v1/budgets"), 2);
        QCOMPARE(server->count("GET", "/api/v1/transactions"), 1);
    }

    void revisitingAYearCostsNoRequest()
    {
        server->on("GET", "/api/v1/summary", Reply::data(nullptr));
        // Three visits cover two distinct years, so 2025 is served from the cache the second time
        // and only two requests go out.
        for (int year : {2025, 2026, 2025}) {
            QueryWatch watch(queries->summary(year), this, [] {});
            // Waits only until loading ends, whatever the outcome of the null reply.
            QTRY_VERIFY(queries->summary(year).status() != QueryStatus::Loading);
        }
        QCOMPARE(server->count("GET", "/api/v1/summary"), 2);
    }

    void securityBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("body");
        // Password changes include "code" only when it is non-empty. Deletion sends a fixed
        // confirmation word and no code. Disabling sends "code" even when it is empty.
        QTest::addRow("password without code") << "password"
                                               << ""
                                               << R"({"currentPassword":"old pw","newPassword":"new pw"})";
        QTest::addRow("password with code") << "password"
                                            << "123456"
                                            << R"({"currentPassword":"old pw","newPassword":"new pw","code":"123456"})";
        QTest::addRow("deletion without code") << "delete"
                                               << ""
                                               << R"({"password":"old pw","confirm":"ΔΙΑΓΡΑΦΗ"})";
        QTest::addRow("disable with empty code") << "disable"
                                                 << ""
                                                 << R"({"password":"old pw","code":""})";
    }

    void securityBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QString, code);
        QFETCH(QString, body);
        server->on("POST", "/api/v1/me/password", Reply::data(Json::object()));
        server->on("POST", "/api/v1/me/mfa/disable", Reply::data(nullptr));
        server->on("DELETE", "/api/v1/me", Reply::data(nullptr));
        if (operation == "password")
            QCOMPARE(runTask(repo->changePassword("old pw", "new pw", code)), "Ο κωδικός άλλαξε.");
        else if (operation == "delete")
            runTask(repo->deleteUserAccount("old pw", code));
        else
            runTask(repo->mfaDisable("old pw", code));
        QCOMPARE(QString::fromStdString(lastRequest().body), body);
    }

    void deletingASubscriptionSaysWhetherChargesGo()
    {
        server->on("DELETE", "/api/v1/subscriptions/s1", Reply::data(nullptr));
        runTask(repo->deleteSubscription("s1", BookedCharges::keep));
        QCOMPARE(lastRequest().queryValue("deleteCharges"), "0");
        runTask(repo->deleteSubscription("s1", BookedCharges::remove));
        QCOMPARE(lastRequest().queryValue("deleteCharges"), "1");
    }

    void anAnswerAfterTheRepositoryIsGoneTouchesNothing_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addRow("save") << "POST"
                              << "/api/v1/accounts";
        QTest::addRow("delete") << "DELETE"
                                << "/api/v1/accounts/a1";
        QTest::addRow("budget") << "PUT"
                                << "/api/v1/budgets/c1";
        QTest::addRow("revoke") << "DELETE"
                                << "/api/v1/me/sessions/s1";
    }

    // The window can close with a change under way; its answer then comes to no repository.
    void anAnswerAfterTheRepositoryIsGoneTouchesNothing()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        // A held reply keeps the request open on the server until releaseHeld is called.
        Reply held = Reply::data(nullptr);
        held.held = true;
        server->on(method.toStdString(), path.toStdString(), held);
        // The keys match the data tags of the rows, so each row starts its own change.
        const std::map<QString, std::function<QCoro::Task<>()>> changes{
            {"save", [this] { return repo->saveMoneyAccount(account("a1")); }},
            {"delete", [this] { return repo->deleteMoneyAccount("a1"); }},
            {"budget", [this] { return repo->setBudget("c1", 5000); }},
            {"revoke", [this] { return repo->revokeSession("s1"); }}};
        // The task runs until it awaits the held reply, then stays suspended.
        QCoro::Task<> change = changes.at(QTest::currentDataTag())();
        // Waits until the request has actually reached the server, so the destruction below
        // happens mid-request.
        QTRY_COMPARE(server->heldCount(), 1);
        // Repo and queries are destroyed while the change is pending. The released answer must
        // then complete the task without reaching either of them.
        repo.reset();
        queries.reset();
        server->releaseHeld();
        QTRY_VERIFY(change.isReady());
    }

    void recoveryCodesMustBeAList()
    {
        // The first reply carries the codes. The second lacks "recoveryCodes", so the second call
        // must throw MalformedRecord instead of returning an empty list.
        server->onSequence("POST", "/api/v1/me/mfa/enable",
                           {Reply::data({{"recoveryCodes", {"aaaa-bbbb", "cccc-dddd"}}}), Reply::data(Json::object())});
        QCOMPARE(runTask(repo->mfaEnable("123456")), (QStringList{"aaaa-bbbb", "cccc-dddd"}));
        QVERIFY_THROWS_EXCEPTION(MalformedRecord, runTask(repo->mfaEnable("123456")));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(RepoTest)
#include "repo_test.moc"
