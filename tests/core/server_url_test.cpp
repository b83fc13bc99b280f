/*
 * Tests ServerUrl and TokenStore over an in-memory MemorySecretStore, running each asynchronous
 * call to completion with runTask. ServerUrl::normalise turns a typed address into its stored
 * form. set applies that form at once and writes it to the store, while loading returns the stored
 * text unchanged. A failing store makes ready throw SecretStoreError and leaves the default in
 * place. TokenStore keeps the access and refresh tokens with an expiry taken from the TestClock,
 * and clear removes them but leaves the server address.
 */
#include "core/server_url.h"
#include "core/token_store.h"

#include "support/run_task.h"
#include "support/test_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace mirvo;
using namespace mirvo::test;

namespace {
const QString kDefault = QStringLiteral("https://api.mirvo.app");
}

class ConfigTest : public QObject {
    Q_OBJECT

private slots:
    void normalisesAddresses_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Input made only of whitespace counts as blank.
        QTest::addRow("blank selects the default") << "  " << kDefault;
        QTest::addRow("trailing slashes removed") << "https://my.server///"
                                                  << "https://my.server";
        QTest::addRow("no scheme gets https") << "my.server:8443"
                                              << "https://my.server:8443";
        QTest::addRow("plain http kept") << " http://10.0.0.2:8080/ "
                                         << "http://10.0.0.2:8080";
        // Only a lowercase scheme is recognised, so an uppercase one is treated as part of the
        // host and https is put in front of it.
        QTest::addRow("capital scheme is not a scheme") << "HTTPS://my.server"
                                                        << "https://HTTPS://my.server";
        QTest::addRow("path kept") << "https://host/mirvo/"
                                   << "https://host/mirvo";
        // Only outer whitespace is trimmed; a space inside the address passes through untouched.
        QTest::addRow("inner space kept") << "my server"
                                          << "https://my server";
    }

    void normalisesAddresses()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(ServerUrl::normalise(input, kDefault), expected);
    }

    void setTakesEffectAtOnceAndIsStored()
    {
        MemorySecretStore store;
        ServerUrl url(store, kDefault);
        runTask(url.ready());
        // The spy is attached only after the load finishes, so it counts nothing but the changes
        // made by set.
        QSignalSpy changed(&url, &ServerUrl::changed);
        runTask(url.set("  "));
        QCOMPARE(url.value(), kDefault);
        QCOMPARE(store.values().value(kServerKey), kDefault);
        runTask(url.set("my.server/"));
        // Two calls make only one emission: the blank set resolved to the default that was already
        // current, so only the second set counted.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.values().value(kServerKey), "https://my.server");
    }

    void loadsTheStoredAddressAsStored()
    {
        MemorySecretStore store;
        // The stored value keeps its trailing slash, and the check below shows that loading does
        // not normalise it.
        runTask(store.write(kServerKey, "http://local:1/"));
        ServerUrl url(store, kDefault);
        runTask(url.ready());
        QCOMPARE(url.value(), "http://local:1/");
    }

    void failedLoadReportsAndKeepsTheDefault()
    {
        MemorySecretStore store;
        store.setFailing(true);
        ServerUrl url(store, kDefault);
        // The store's error comes out of the ready task itself instead of being swallowed.
        QVERIFY_THROWS_EXCEPTION(SecretStoreError, runTask(url.ready()));
        QCOMPARE(url.value(), kDefault);
    }

    void tokensAreSavedWithTheirExpiryAndCleared()
    {
        MemorySecretStore store;
        TestClock clock;
        TokenStore tokens(store, clock);
        // With nothing stored, the expiry reads as 0.
        QCOMPARE(runTask(tokens.accessExpMs()), 0);
        // The server address is stored first so that the last check can show that clear leaves it
        // alone.
        runTask(store.write(kServerKey, "https://my.server"));
        runTask(tokens.beginSession({"a", "r", 900}));
        QCOMPARE(runTask(tokens.access()), QString("a"));
        QCOMPARE(runTask(tokens.refresh()), QString("r"));
        // The third member, 900, is in seconds: the expiry is the clock's current time plus 900 ×
        // 1000 = 900000 ms.
        QCOMPARE(runTask(tokens.accessExpMs()), clock.nowMs() + 900'000);
        runTask(tokens.clear());
        QCOMPARE(runTask(tokens.access()), std::nullopt);
        QCOMPARE(store.values().keys(), QStringList{kServerKey});
    }

    void unreadableExpiryCountsAsZero()
    {
        MemorySecretStore store;
        TestClock clock;
        TokenStore tokens(store, clock);
        // A stored expiry that is not a number reads as 0 instead of failing.
        runTask(store.write(kAccessExpKey, "soon"));
        QCOMPARE(runTask(tokens.accessExpMs()), 0);
    }
};

QTEST_GUILESS_MAIN(ConfigTest)
#include "server_url_test.moc"
