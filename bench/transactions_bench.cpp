// How long a month of a thousand transactions takes on its way to the screen: from the
// server's bytes to models, from models to the list painted at 1200×800, and for one
// keystroke in the search.

#include "busy_month.h"

#include "core/api.h"
#include "core/json_document.h"
#include "data/models.h"
#include "look/theme.h"
#include "ui/transactions/month_listing.h"
#include "ui/transactions/transaction_list_model.h"
#include "ui/transactions/transaction_list_view.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using mirvo::bench::busyMonth;
using mirvo::bench::Json;
using mirvo::bench::kMonthOfTransactions;

QList<mirvo::Transaction> modelsOf(const mirvo::JsonDocument &answer)
{
    return mirvo::modelsFromJson<mirvo::Transaction>(mirvo::payloadOf(answer));
}

// As the client does it: the answer decoded, and the records read in place.
void bytesToModels(benchmark::State &state)
{
    const QByteArray answer = QByteArray::fromStdString(busyMonth().answer);
    for (auto _ : state) {
        QList<mirvo::Transaction> transactions = modelsOf(*mirvo::JsonDocument::parse(answer));
        benchmark::DoNotOptimize(transactions);
    }
    state.counters["answerKB"] = static_cast<double>(answer.size()) / 1024.0;
    state.SetItemsProcessed(state.iterations() * kMonthOfTransactions);
}
BENCHMARK(bytesToModels)->Unit(benchmark::kMicrosecond);

// The same through nlohmann's own parser, for scale.
void bytesToModelsWithTheGeneralParser(benchmark::State &state)
{
    const std::string &answer = busyMonth().answer;
    for (auto _ : state) {
        QList<mirvo::Transaction> transactions = modelsOf(mirvo::JsonDocument(Json::parse(answer)));
        benchmark::DoNotOptimize(transactions);
    }
    state.SetItemsProcessed(state.iterations() * kMonthOfTransactions);
}
BENCHMARK(bytesToModelsWithTheGeneralParser)->Unit(benchmark::kMicrosecond);

const QList<mirvo::Transaction> &month()
{
    static const QList<mirvo::Transaction> transactions
        = modelsOf(mirvo::JsonDocument(Json::parse(busyMonth().answer)));
    return transactions;
}

mirvo::RecordLookups lookups()
{
    static const char *kAccountNames[] = {"Εθνική — Μισθοδοσία", "Πορτοφόλι", "Πιστωτική Visa", "Revolut"};
    static const char *kIcons[] = {"cart", "coffee", "fuel", "home", "bolt"};
    QList<mirvo::Account> accounts;
    int index = 0;
    for (const std::string &id : busyMonth().accounts) {
        accounts.append(mirvo::Account::fromJson(
            Json{{"id", id}, {"name", kAccountNames[index++ % 4]}, {"openingBalanceDate", "2026-01-01"}}));
    }
    QList<mirvo::Category> categories;
    index = 0;
    for (const std::string &id : busyMonth().categories) {
        categories.append(mirvo::Category::fromJson(Json{{"id", id},
                                                         {"name", "Κατηγορία " + std::to_string(++index)},
                                                         {"icon", kIcons[index % 5]},
                                                         {"color", "#2f855a"}}));
    }
    return mirvo::RecordLookups::of(&accounts, &categories);
}

// The list as the screen holds it, sized as a wide window shows it.
struct ShownList {
    mirvo::TransactionListModel model;
    mirvo::TransactionListView view{&model};
    QImage frame{1200, 800, QImage::Format_ARGB32_Premultiplied};

    ShownList()
    {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1200, 800);
        view.show();
    }

    // Lists the month for a search, lays the rows out and paints the first frame.
    void show(const QString &search)
    {
        const mirvo::RecordLookups names = lookups();
        model.setMonth(month(), names, mirvo::listMonth(month(), names, search));
        view.doItemsLayout();
        view.render(&frame);
    }
};

void modelsToListPainted(benchmark::State &state)
{
    ShownList list;
    for (auto _ : state)
        list.show(QString());
    state.counters["rows"] = list.model.rowCount();
}
BENCHMARK(modelsToListPainted)->Unit(benchmark::kMicrosecond);

// One more letter typed, or one taken back: filtered, totals and groups rebuilt, repainted.
void searchKeystroke(benchmark::State &state)
{
    ShownList list;
    list.show(QStringLiteral("σ"));
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        list.show(longer ? QStringLiteral("σο") : QStringLiteral("σ"));
    }
    state.counters["rows"] = list.model.rowCount();
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mirvo::Theme::install(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
