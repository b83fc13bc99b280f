/*
 * Tests SecretServiceStore against a live Secret Service on the session bus, talking to that
 * service directly over D-Bus to inspect what the store left behind. The helpers in the anonymous
 * namespace send synchronous calls: callService reaches the service object, unlockedItems searches
 * by QtKeychain's attributes, and itemProperty reads one item property. Other tests check that
 * entries stay readable both ways with QtKeychain, that each operation names its verb and the
 * D-Bus error when the bus name has no owner, and that reading from a locked keyring ends once the
 * prompt is dismissed. The locking test changes the keyring for the rest of the run, so it is
 * declared last.
 */
#include "secure_store/secret_service_store.h"

#include "support/run_task.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

const QString kService = QStringLiteral("mirvo-test");
const QString kBusName = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");

using Attributes = QMap<QString, QString>;

// The call blocks until the service answers, and an error reply comes back as the message rather
// than being thrown.
QDBusMessage callService(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kBusName, kServicePath, kServiceInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// Searches on exactly the two attributes QtKeychain keys its entries by. Under the Secret Service
// API the reply holds two lists, unlocked items then locked ones, so taking argument 0 counts only
// items that can be read without a prompt.
QList<QDBusObjectPath> unlockedItems(const QString &key)
{
    const Attributes attributes{{"user", key}, {"server", kService}};
    const QDBusMessage reply = callService("SearchItems", {QVariant::fromValue(attributes)});
    return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0));
}

// Properties.Get answers with a variant wrapped in a D-Bus variant, which is why the value is
// unwrapped twice.
QVariant itemProperty(const QDBusObjectPath &item, const QString &name)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(kBusName, item.path(), "org.freedesktop.DBus.Properties", "Get");
    message << QStringLiteral("org.freedesktop.Secret.Item") << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// gnome-keyring asks for a password through a prompter that the bus starts for it. With no
// display to open the prompter quits at once and the prompt ends dismissed; a display inherited
// from the developer's desktop would put up a real dialog instead and leave the test waiting.
bool keepPrompterOffDisplays()
{
    // Empty values replace whatever display variables the bus would otherwise pass to services it
    // starts from now on.
    const QMap<QString, QString> environment{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    QDBusMessage message = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "UpdateActivationEnvironment");
    message << QVariant::fromValue(environment);
    // True only on a normal reply; the locking test gives up early rather than risk opening a
    // dialog.
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

// Runs one of QtKeychain's jobs: QtKeychain wrote the entries before this store existed.
QKeychain::Error runKeychainJob(QKeychain::Job &job, const QString &key)
{
    // The job lives on the caller's stack, so it must not delete itself once it finishes.
    job.setAutoDelete(false);
    job.setKey(key);
    const auto finish = [&]() -> QCoro::Task<> {
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
    };
    // Blocks until the job emits finished, after which error() holds its outcome.
    runTask(finish());
    return job.error();
}

// Returns the SecretStoreError text if the task throws one, or an empty string if it completes;
// other exceptions pass through to the test.
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const SecretStoreError &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

}

// The store against a real Secret Service in a private session (see support/with_secret_service).
class SecretServiceStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QtKeychain picks KWallet on a KDE desktop; the entries in question are its Secret Service ones.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        // Registering the map type lets it be sent as the SearchItems argument and read back
        // through qdbus_cast in the tests below.
        qDBusRegisterMetaType<Attributes>();
    }

    // Two writes to the same key must leave a single item whose attributes and label match what
    // QtKeychain itself would store, so each library can find the other's entries.
    void keepsOneEntryPerKeyInQtKeychainsLayout()
    {
        SecretServiceStore store(kService);
        runTask(store.write("layout", "first"));
        runTask(store.write("layout", "second"));
        const QList<QDBusObjectPath> items = unlockedItems("layout");
        QCOMPARE(items.size(), 1);
        const Attributes expected{
            {"user", "layout"}, {"server", kService}, {"type", "plaintext"}, {"xdg:schema", "org.qt.keychain"}};
        QCOMPARE(qdbus_cast<Attributes>(itemProperty(items.first(), "Attributes")), expected);
        QCOMPARE(itemProperty(items.first(), "Label").toString(), QString("mirvo-test: layout"));
        runTask(store.remove("layout"));
    }

    // After replacing an entry QtKeychain made, the key still has exactly one item, so the write
    // updated it rather than adding a second.
    void readsAndReplacesWhatQtKeychainWrote()
    {
        QKeychain::WritePasswordJob write(kService);
        write.setTextData("theirs-Ωμέγα");
        QCOMPARE(runKeychainJob(write, "theirs"), QKeychain::NoError);
        SecretServiceStore store(kService);
        QCOMPARE(runTask(store.read("theirs")), QString("theirs-Ωμέγα"));
        runTask(store.write("theirs", "ours-now"));
        QCOMPARE(unlockedItems("theirs").size(), 1);
        QCOMPARE(runTask(store.read("theirs")), QString("ours-now"));
    }

    // QtKeychain reports EntryNotFound after the remove, so the item is gone from the keyring, not
    // merely hidden from this store.
    void qtKeychainReadsWhatWeWriteAndMissesWhatWeRemove()
    {
        SecretServiceStore store(kService);
        runTask(store.write("ours", "ours-Ωμέγα"));
        QKeychain::ReadPasswordJob read(kService);
        QCOMPARE(runKeychainJob(read, "ours"), QKeychain::NoError);
        QCOMPARE(read.textData(), QString("ours-Ωμέγα"));
        runTask(store.remove("ours"));
        QKeychain::ReadPasswordJob readAgain(kService);
        QCOMPARE(runKeychainJob(readAgain, "ours"), QKeychain::EntryNotFound);
    }

    void failsWithoutSecretService()
    {
        // The second argument points the store at a bus name no process owns, so every call fails
        // with ServiceUnknown.
        SecretServiceStore store(kService, "org.mirvo.test.NoSecretService");
        const QString expected = "org.freedesktop.DBus.Error.ServiceUnknown";
        const QString readFailure = failureOf(store.read("any"));
        // Each message must begin with its operation's verb and carry the D-Bus error name, so a
        // failure in the log says both what was tried and why it failed.
        QVERIFY2(readFailure.startsWith("reading") && readFailure.contains(expected), qPrintable(readFailure));
        const QString writeFailure = failureOf(store.write("any", "value"));
        QVERIFY2(writeFailure.startsWith("writing") && writeFailure.contains(expected), qPrintable(writeFailure));
        const QString removeFailure = failureOf(store.remove("any"));
        QVERIFY2(removeFailure.startsWith("deleting") && removeFailure.contains(expected), qPrintable(removeFailure));
    }

    // Runs last: it leaves the keyring locked.
    void readFromLockedKeyringEndsWhenPromptIsDismissed()
    {
        QVERIFY(keepPrompterOffDisplays());
        SecretServiceStore store(kService);
        runTask(store.write("locked", "value"));
        // Looks up the collection the default alias points to; that collection is where the
        // store's write just went.
        const QDBusMessage alias = callService("ReadAlias", {QStringLiteral("default")});
        const QList<QDBusObjectPath> collections{qdbus_cast<QDBusObjectPath>(alias.arguments().value(0))};
        QCOMPARE(callService("Lock", {QVariant::fromValue(collections)}).type(), QDBusMessage::ReplyMessage);
        // The prompter cannot open any display, so the prompt ends dismissed and the read must
        // fail with this exact text rather than hang.
        QCOMPARE(failureOf(store.read("locked")), QString("reading from the secure store failed: Prompt: dismissed"));
    }
};

QTEST_GUILESS_MAIN(SecretServiceStoreTest)
#include "secret_service_store_test.moc"
