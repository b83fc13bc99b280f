// What keeps the data safe and bounded: private files, durable commits, a live backup, the
// purge of what can no longer be used, and ceilings that stop abuse without touching real use.
#include "test_server.h"

#include "balances.h"
#include "database.h"
#include "housekeeping.h"
#include "outbox.h"

#include <QTest>

#include <sys/stat.h>

#include <filesystem>

using namespace mirvo::server;
using namespace mirvo::server::testing;

namespace {

// Returns only the permission bits of a path (st_mode & 0777), or 0 when stat fails, so a missing
// -wal or -shm file fails the comparisons below instead of passing.
unsigned modeOf(const std::filesystem::path &path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// Runs a query and returns the first column of its first row as an integer, or -1 when no row
// comes back, so an empty result never matches a real count.
std::int64_t countOf(Database &db, const std::string &sql)
{
    auto row = db.query(sql);
    return row.step() ? row.integer(0) : -1;
}

} // namespace

class DataSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void filesAreCreatedPrivatelyWhateverTheUmask()
    {
        // A permissive umask of 022 is set before the server is built, so 0600 and 0700 can only
        // come from the server setting modes itself; the previous umask is restored right after
        // construction so later tests are unaffected.
        const mode_t previous = ::umask(022);
        std::filesystem::path database;
        std::filesystem::path outbox;
        {
            TestServer server;
            ::umask(previous);
            // Signing in writes to the database, so the -wal and -shm companion files exist to be
            // checked.
            server.signedInUser("private@example.org");
            database = server.server().options().databasePath;
            outbox = server.server().outbox().directory();
            QCOMPARE(modeOf(database), 0600u);
            QCOMPARE(modeOf(database.string() + "-wal"), 0600u);
            QCOMPARE(modeOf(database.string() + "-shm"), 0600u);
            QCOMPARE(modeOf(outbox), 0700u);
            // Every file in the outbox must be 0600; with an empty outbox this loop checks
            // nothing.
            for (const auto &mail : std::filesystem::directory_iterator(outbox))
                QCOMPARE(modeOf(mail.path()), 0600u);
        }
    }

    void commitsAreDurable()
    {
        TestServer server;
        // The database mutex is held while the server's own Database is queried directly, as the
        // other tests here do.
        const std::lock_guard lock(server.server().database().mutex());
        QCOMPARE(countOf(server.server().database(), "PRAGMA synchronous"), std::int64_t(2)); // FULL
    }

    void backupIsAConsistentCopyOfALiveDatabase()
    {
        TestServer server;
        const std::string token = server.signedInUser("backup@example.org");
        // Twenty accounts are written first so the backup copies real content; the restored copy
        // must then hold exactly these 20 and the single user.
        for (int i = 0; i < 20; ++i) {
            server.post("/api/v1/accounts",
                        {{"name", "Λογαριασμός " + std::to_string(i)},
                         {"kind", "bank"},
                         {"openingBalanceCents", 100},
                         {"openingBalanceDate", "2026-01-01"}},
                        token);
        }
        const std::filesystem::path copy
            = std::filesystem::path(server.server().options().databasePath).parent_path() / "copy.db";
        // As `--backup` does: a connection of its own next to the running server.
        Database(server.server().options().databasePath).backupTo(copy.string());
        // The backup copy must be as private as the live database files.
        QCOMPARE(modeOf(copy), 0600u);
        Database restored(copy.string());
        QCOMPARE(countOf(restored, "SELECT COUNT(*) FROM users"), std::int64_t(1));
        QCOMPARE(countOf(restored, "SELECT COUNT(*) FROM accounts"), std::int64_t(20));
        // SQLite's integrity_check yields a single row reading "ok" when the file is sound.
        auto check = restored.query("PRAGMA integrity_check");
        QVERIFY(check.step());
        QCOMPARE(check.text(0), std::string("ok"));
    }

    void purgeRemovesWhatCanNoLongerBeUsed()
    {
        TestServer server;
        server.signedInUser("stays@example.org");
        // A second address is only registered and a reset is requested for the first. After the
        // purge only the signed-in user remains, so the registered-only user goes and every
        // session, refresh token and email token is gone.
        server.post("/api/v1/auth/register", {{"email", "never@example.org"}, {"password", TestServer::kPassword}});
        server.post("/api/v1/auth/forgot-password", {{"email", "stays@example.org"}});
        Database &db = server.server().database();
        const std::lock_guard lock(db.mutex());
        // 31 * 86400 = 2678400 seconds, so purgeExpired runs as if 31 days had passed on the
        // server clock.
        purgeExpired(db, server.now() + 31 * 86400);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM users"), std::int64_t(1));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sessions"), std::int64_t(0));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM refresh_tokens"), std::int64_t(0));
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM email_tokens"), std::int64_t(0));
    }

    // The rows pin both edges of the accepted range: 1969-12-31 and 2101-01-01 get 400, while
    // 1970-01-01 and 2100-12-31 are created with 201.
    void datesOutsideTheYearsAreRefused_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("status");
        QTest::newRow("1900") << "1900-01-01" << 400;
        QTest::newRow("last day of 1969") << "1969-12-31" << 400;
        QTest::newRow("first day of 1970") << "1970-01-01" << 201;
        QTest::newRow("last day of 2100") << "2100-12-31" << 201;
        QTest::newRow("2101") << "2101-01-01" << 400;
    }

    void datesOutsideTheYearsAreRefused()
    {
        QFETCH(QString, date);
        QFETCH(int, status);
        TestServer server;
        const std::string token = server.signedInUser("dates@example.org");
        const Reply subscription = server.post(
            "/api/v1/subscriptions",
            {{"name", "Ροή"}, {"amountCents", 999}, {"intervalMonths", 1}, {"firstChargeDate", date.toStdString()}},
            token);
        QCOMPARE(subscription.status, status);
        const Reply transaction = server.post(
            "/api/v1/transactions",
            {{"type", "income"}, {"date", date.toStdString()}, {"amountCents", 100}, {"description", "x"}}, token);
        QCOMPARE(transaction.status, status);
        // For a refused date the summary of that year must be refused too; date.left(4) takes the
        // year, so "1900-01-01" queries year=1900.
        if (status == 400)
            QCOMPARE(server.get("/api/v1/summary?year=" + date.left(4).toStdString(), token).status, 400);
    }

    void accountsHaveACeiling()
    {
        TestServer server;
        const std::string token = server.signedInUser("many@example.org");
        const Json account{
            {"name", "Α"}, {"kind", "cash"}, {"openingBalanceCents", 0}, {"openingBalanceDate", "2026-01-01"}};
        // 200 creations succeed and the 201st gets 409 LIMIT_REACHED, which fixes the ceiling at
        // exactly 200 accounts per user.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(server.post("/api/v1/accounts", account, token).status, 201);
        const Reply refused = server.post("/api/v1/accounts", account, token);
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.errorCode(), std::string("LIMIT_REACHED"));
    }

    void sessionsHaveACeiling()
    {
        TestServer server;
        const std::string first = server.signedInUser("devices@example.org");
        std::string last;
        // Fifty logins on top of the first sign-in make 51 sessions, yet the list shows 50, so the
        // ceiling is 50 and the first token must be rejected.
        for (int i = 0; i < 50; ++i)
            last = server.login("devices@example.org")["data"]["accessToken"];
        QCOMPARE(server.get("/api/v1/me/sessions", last).data().size(), size_t(50));
        QCOMPARE(server.get("/api/v1/me", first).status, 401); // the least recently seen ended
    }

    void sumsNeverWrapRound()
    {
        // checkedSum must reach INT64_MAX exactly at the edge and throw std::overflow_error one
        // step past either end instead of wrapping.
        QCOMPARE(checkedSum(INT64_MAX - 1, 1), INT64_MAX);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, checkedSum(INT64_MAX, 1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, checkedSum(INT64_MIN, -1));
    }
};

QTEST_GUILESS_MAIN(DataSafetyTest)
#include "data_safety_test.moc"
