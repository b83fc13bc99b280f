/*
 * Checks the secure store chosen for the platform against the real system service: a missing key
 * reads as empty, writes replace earlier values, non-ASCII text survives a round trip, and
 * removing one key leaves another untouched.
 */
#include "secure_store/platform_secret_store.h"

#include "support/run_task.h"

#include <QTest>

using namespace mirvo;
using namespace mirvo::test;

// The platform's own secure store, for real: on Linux it runs inside a private Secret Service.
class PlatformSecretStoreTest : public QObject {
    Q_OBJECT

private slots:
    void writesReadsAndDeletes()
    {
        const auto store = makePlatformSecretStore(QStringLiteral("mirvo-test"));
        QCOMPARE(runTask(store->read("mirvo.refresh")), std::nullopt);
        runTask(store->write("mirvo.refresh", "r-Ωμέγα-1"));
        runTask(store->write("mirvo.access", "a-1"));
        QCOMPARE(runTask(store->read("mirvo.refresh")), QString("r-Ωμέγα-1"));
        runTask(store->write("mirvo.refresh", "r-2"));
        QCOMPARE(runTask(store->read("mirvo.refresh")), QString("r-2"));
        runTask(store->remove("mirvo.refresh"));
        QCOMPARE(runTask(store->read("mirvo.refresh")), std::nullopt);
        QCOMPARE(runTask(store->read("mirvo.access")), QString("a-1"));
        // Removing a key that is already gone must still complete, so callers can delete without
        // reading first.
        runTask(store->remove("mirvo.refresh"));
    }
};

QTEST_GUILESS_MAIN(PlatformSecretStoreTest)
#include "platform_secret_store_test.moc"
