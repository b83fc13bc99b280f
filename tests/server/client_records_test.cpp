// The client's records (wire models, bodies, repository, queries) against a real mirvo-server
// process with the demo household: what the forms send is what the server accepts, and what
// it answers reads back into the models.
#include "app/container.h"
#include "data/queries.h"
#include "data/repo.h"
#include "network/qt_http_transport.h"
#include "secure_store/secure_store.h"
#include "server_process.h"
#include "support/run_task.h"
#include "ui/subscriptions/subscription_body.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace mirvo;

namespace {

// Takes the text after the label "Κωδικός: " up to the first whitespace in the server's output;
// QRegularExpressionMatch gives an empty string when the label was not printed.
QString demoPassword(const QString &serverOutput)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Κωδικός: (\\S+)")).match(serverOutput);
    return match.captured(1);
}

// Waits up to ten seconds until the query is neither loading nor fetching, then returns its data
// pointer, which can be null if the fetch ended without data.
template<typename T>
const T *loaded(Query<T> &query, QObject *watcher)
{
    // An out-of-date query keeps its old data while it fetches again.
    const QueryWatch watch(query, watcher, [] {});
    // The QTRY macros return from the enclosing function on failure, so they sit in a void lambda
    // here; after a failed wait the failure is recorded and the current data is still returned.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(query.status() != QueryStatus::Loading && !query.isFetching(), 10000); }();
    return query.data();
}

// Returns a copy of the first subscription whose name matches exactly, or nullopt, so callers must
// pass the name as the server stores it.
std::optional<Subscription> subscriptionNamed(const QList<Subscription> &subscriptions, const QString &name)
{
    const auto found = std::find_if(subscriptions.begin(), subscriptions.end(),
                                    [&name](const Subscription &subscription) { return subscription.name == name; });
    return found == subscriptions.end() ? std::nullopt : std::optional(*found);
}

} // namespace

class ClientRecordsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: a fresh server with its demo data, a client container on a real HTTP
    // transport and an in-memory secret store, then a login as the demo user.
    void init()
    {
        m_server = std::make_unique<ServerProcess>();
        // The server's output is the failure message, so a failed start shows why.
        QVERIFY2(m_server->start({QStringLiteral("--demo")}), qPrintable(m_server->output()));
        ContainerOptions options;
        options.transport = std::make_shared<QtHttpTransport>();
        options.secretStore = std::make_unique<MemorySecretStore>();
        options.clock = std::make_unique<SystemClock>();
        options.defaultServerUrl = m_server->url();
        options.buildNumber = QStringLiteral("1");
        m_container = std::make_unique<Container>(std::move(options));
        // The status is polled because the container only settles on signedOut some time after it
        // is built; a login is attempted only after that.
        QTRY_COMPARE(m_container->auth().state().status, AuthStatus::signedOut);
        test::runTask(m_container->auth().login(QStringLiteral("demo@mirvo.local"), demoPassword(m_server->output())));
        QCOMPARE(m_container->auth().state().status, AuthStatus::signedIn);
    }

    // The client is torn down first, while its server is still running, and then the server
    // process.
    void cleanup()
    {
        m_container.reset();
        m_server.reset();
    }

    // The demo data is expected to hold 3 accounts and 5 subscriptions, each active, with a next
    // charge date and a positive monthly amount.
    void theDemoHouseholdReadsIntoTheModels()
    {
        DataQueries &queries = m_container->queries();
        const QList<Account> *accounts = loaded(queries.accounts, this);
        QVERIFY(accounts);
        QCOMPARE(accounts->size(), 3);
        const QList<Subscription> *subscriptions = loaded(queries.subscriptions, this);
        QVERIFY(subscriptions);
        QCOMPARE(subscriptions->size(), 5);
        for (const Subscription &subscription : *subscriptions) {
            QVERIFY(subscription.active);
            QVERIFY(subscription.daysUntilNext.has_value());
            QVERIFY(subscription.monthlyCents > 0);
        }
        QVERIFY(loaded(queries.categories, this));
        QVERIFY(loaded(queries.budgets, this));
    }

    // A subscription as the form sends it: created every three months, cancelled, then deleted.
    void aSubscriptionLivesThroughTheRepository()
    {
        DataQueries &queries = m_container->queries();
        Repo &repo = m_container->repo();
        const QList<Account> *accounts = loaded(queries.accounts, this);
        QVERIFY(accounts && !accounts->isEmpty());

        SubscriptionFields fields;
        // The name has spaces around it; the lookup below uses the trimmed name, so the spaces are
        // expected to be gone by the time the server answers.
        fields.name = QStringLiteral("  Σχολή χορού ");
        // 36000 cents every 3 months must come back as 36000 / 3 = 12000 cents a month.
        fields.amountCents = 36000;
        fields.intervalMonths = 3;
        // The first charge is ten days after today's local date, as ISO text.
        fields.firstChargeDate = QDate::currentDate().addDays(10).toString(Qt::ISODate);
        fields.accountId = accounts->first().id;
        fields.notes = QStringLiteral("Τρίμηνο φθινοπώρου");
        test::runTask(repo.saveSubscription(subscriptionBody(fields)));

        auto created = subscriptionNamed(*loaded(queries.subscriptions, this), QStringLiteral("Σχολή χορού"));
        QVERIFY(created);
        QCOMPARE(created->monthlyCents, 12000);
        QCOMPARE(created->intervalMonths, 3);
        QCOMPARE(created->accountId, accounts->first().id);

        // The same fields are sent again as an edit of the created id, with the cancellation dated
        // today, which the server reports as no longer active.
        fields.editing = true;
        fields.cancelledAt = QDate::currentDate().toString(Qt::ISODate);
        test::runTask(repo.saveSubscription(subscriptionBody(fields), created->id));
        const auto cancelled = subscriptionNamed(*loaded(queries.subscriptions, this), created->name);
        QVERIFY(cancelled);
        QVERIFY(!cancelled->active);
        QCOMPARE(cancelled->cancelledAt, fields.cancelledAt);

        // After the delete, with booked charges removed as well, the name must no longer be in the
        // reloaded list.
        test::runTask(repo.deleteSubscription(created->id, BookedCharges::remove));
        QVERIFY(!subscriptionNamed(*loaded(queries.subscriptions, this), created->name));
    }

private:
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<Container> m_container;
};

QTEST_GUILESS_MAIN(ClientRecordsTest)
#include "client_records_test.moc"
