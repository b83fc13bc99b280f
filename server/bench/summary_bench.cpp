// The summary of a year and a month's list for a user with ten years of 3000 transactions each.
#include "crypto.h"
#include "database.h"
#include "dates.h"
#include "records.h"
#include "schema.h"
#include "summary.h"
#include "users.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace mirvo::server;

namespace {

// Fixed today for every call, so timings do not move with the clock; it lies inside the seeded
// years 2017 to 2026.
constexpr const char *kToday = "2026-03-15";

// Seeds one throwaway database for both benchmarks: a user, three accounts and 30,000
// transactions, ten years of 3000.
struct Ledger {
    std::filesystem::path path;
    std::unique_ptr<Database> db;
    std::int64_t userId = 0;

    Ledger()
    {
        initCrypto();
        // A random suffix gives each run its own file in the temporary directory.
        path = std::filesystem::temp_directory_path() / ("mirvo-bench-" + randomToken().substr(0, 8) + ".db");
        db = std::make_unique<Database>(path.string());
        migrate(*db);
        userId = createUser(*db, "bench@example.org", hashPassword("benchmark password", PasswordCost::minimal()), 0,
                            true);
        Transaction transaction(*db);
        for (int account = 0; account < 3; ++account) {
            db->run("INSERT INTO accounts(user_id, name, kind, opening_balance_cents, opening_balance_date, sort) "
                    "VALUES(?, 'Λογαριασμός', 'bank', 100000, '2016-12-31', ?)",
                    userId, account);
        }
        for (int year = 2017; year <= 2026; ++year) {
            for (int i = 0; i < 3000; ++i) {
                const bool income = i % 10 == 0;
                // SQLite numbers a bare ? one past the highest number so far, so ?1 reuses userId
                // and the other seven placeholders take the seven arguments in order. Every tenth
                // row is an income, 300 a year. Month i % 12 + 1 and day i % 28 + 1 always make a
                // real date; for example, i = 13 gives 14 February. The offsets pick the user's
                // nth account or category by id.
                db->run("INSERT INTO transactions(user_id, type, date, amount_cents, account_id, category_id, "
                        "expense_kind) "
                        "VALUES(?, ?, ?, ?, (SELECT id FROM accounts WHERE user_id = ?1 ORDER BY id LIMIT 1 OFFSET ?), "
                        "(SELECT id FROM categories WHERE user_id = ?1 ORDER BY id LIMIT 1 OFFSET ?), ?)",
                        userId, income ? "income" : "expense", formatDate({year, i % 12 + 1, i % 28 + 1}),
                        100 + i % 5000, i % 3, income ? 16 : i % 15,
                        income ? std::optional<std::string>()
                               : std::optional<std::string>(i % 2 ? "regular" : "one_off"));
            }
        }
        transaction.commit();
    }

    ~Ledger()
    {
        // Closes the database before deleting its file and the -wal and -shm files beside it; the
        // error_code overload keeps a failed removal from throwing in the destructor.
        db.reset();
        std::error_code ignored;
        for (const char *suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix, ignored);
    }
};

Ledger &ledger()
{
    // Built on first use and shared by both benchmarks, so the seeding is not timed.
    static Ledger instance;
    return instance;
}

void yearSummaryOfAFullYear(benchmark::State &state)
{
    Ledger &data = ledger();
    for (auto _ : state)
        benchmark::DoNotOptimize(yearSummary(*data.db, data.userId, 2025, kToday).dump());
}
BENCHMARK(yearSummaryOfAFullYear)->Unit(benchmark::kMillisecond);

void transactionsOfAMonth(benchmark::State &state)
{
    Ledger &data = ledger();
    for (auto _ : state)
        benchmark::DoNotOptimize(transactionsJson(*data.db, data.userId, "2025-03-01", "2025-03-31", 1000).dump());
}
BENCHMARK(transactionsOfAMonth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
