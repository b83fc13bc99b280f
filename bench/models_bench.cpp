// How long the client takes to turn a month of transactions into models, and to format
// the amounts a long list shows.

#include "busy_month.h"

#include "core/format.h"
#include "data/models.h"

#include <benchmark/benchmark.h>

namespace {

using mirvo::bench::busyMonth;
using mirvo::bench::Json;
using mirvo::bench::kMonthOfTransactions;
using mirvo::bench::Sequence;

// The list under the answer's envelope, as the API client hands it on.
const std::string &monthBody()
{
    static const std::string body = Json::parse(busyMonth().answer)["data"].dump();
    return body;
}

void readMonthOfTransactions(benchmark::State &state)
{
    const Json decoded = Json::parse(monthBody());
    for (auto _ : state) {
        QList<mirvo::Transaction> transactions = mirvo::modelsFromJson<mirvo::Transaction>(decoded);
        benchmark::DoNotOptimize(transactions);
    }
    state.counters["bodyKB"] = static_cast<double>(monthBody().size()) / 1024.0;
    state.SetItemsProcessed(state.iterations() * kMonthOfTransactions);
}
BENCHMARK(readMonthOfTransactions)->Unit(benchmark::kMicrosecond);

// The same with the JSON decoding that precedes it in the API client, for scale.
void decodeAndReadMonthOfTransactions(benchmark::State &state)
{
    const std::string &body = monthBody();
    for (auto _ : state) {
        QList<mirvo::Transaction> transactions = mirvo::modelsFromJson<mirvo::Transaction>(Json::parse(body));
        benchmark::DoNotOptimize(transactions);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(decodeAndReadMonthOfTransactions)->Unit(benchmark::kMicrosecond);

void formatThousandAmounts(benchmark::State &state)
{
    Sequence sequence;
    std::vector<qint64> amounts(1000);
    for (qint64 &cents : amounts)
        cents = static_cast<qint64>(sequence.below(100'000'000)) - 20'000'000;
    for (auto _ : state) {
        for (const qint64 cents : amounts) {
            QString text = mirvo::money(cents);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(amounts.size()));
}
BENCHMARK(formatThousandAmounts)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
