#include "secret_service_store.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorosignal.h>

#include <chrono>
#include <exception>
#include <string>

namespace mirvo {
namespace {

const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kSessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
// The service answers "/" for "none": no prompt needed, no collection behind an alias.
const QString kNoObject = QStringLiteral("/");
const QString kDefaultAlias = QStringLiteral("default");
// The layout QtKeychain's entries have, kept so that both find each other's entries.
const QString kSchema = QStringLiteral("org.qt.keychain");
const QString kTextType = QStringLiteral("plaintext");
const QString kContentType = QStringLiteral("text/plain");
// A prompt waits for the user to type a password: ample time to read the dialog, but a user
// who walked away does not leave the operation pending for ever.
constexpr std::chrono::minutes kPromptTimeout{5};

using Attributes = QMap<QString, QString>;
using ObjectPaths = QList<QDBusObjectPath>;

// A secret as it travels over the bus, (oayays): the session it is encoded for, the
// encoding's parameters, the encoded value and its content type.
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Secret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Secret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

void registerTypes()
{
    [[maybe_unused]] static const bool registered = [] {
        qDBusRegisterMetaType<Secret>();
        qDBusRegisterMetaType<Attributes>();
        return true;
    }();
}

// What SearchItems found, split by whether the items can be read without unlocking first.
struct Matches {
    ObjectPaths unlocked;
    ObjectPaths locked;
};

Attributes lookupAttributes(const QString &service, const QString &key)
{
    return {{QStringLiteral("user"), key}, {QStringLiteral("server"), service}};
}

Attributes itemAttributes(const QString &service, const QString &key)
{
    Attributes attributes = lookupAttributes(service, key);
    attributes.insert(QStringLiteral("type"), kTextType);
    attributes.insert(QStringLiteral("xdg:schema"), kSchema);
    return attributes;
}

QVariantMap itemProperties(const QString &service, const QString &key)
{
    return {
        {QStringLiteral("org.freedesktop.Secret.Item.Label"), QStringLiteral("%1: %2").arg(service, key)},
        {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(itemAttributes(service, key))}};
}

QVariantMap collectionProperties()
{
    return {{QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Default keyring")}};
}

// A text value as a plain session carries it: as it is, with no encoding parameters.
Secret textSecret(const QDBusObjectPath &session, const QString &value)
{
    return {session, QByteArray(), value.toUtf8(), kContentType};
}

// Hears a prompt's Completed signal. It listens from construction on, before the prompt is
// shown, so that an answer that comes at once is not missed.
class PromptListener : public QObject {
    Q_OBJECT
public:
    PromptListener(QDBusConnection bus, QString sender, QString path)
        : m_bus(std::move(bus))
        , m_sender(std::move(sender))
        , m_path(std::move(path))
    {
        m_listening = m_bus.connect(m_sender, m_path, kPromptInterface, QStringLiteral("Completed"), this,
                                    SLOT(onCompleted(bool, QDBusVariant)));
    }

    ~PromptListener() override
    {
        if (m_listening)
            m_bus.disconnect(m_sender, m_path, kPromptInterface, QStringLiteral("Completed"), this,
                             SLOT(onCompleted(bool, QDBusVariant)));
    }

    bool isListening() const { return m_listening; }
    bool isAnswered() const { return m_answered; }
    bool isDismissed() const { return m_dismissed; }
    const QDBusVariant &result() const { return m_result; }

signals:
    void answered();

private slots:
    void onCompleted(bool dismissed, const QDBusVariant &result)
    {
        m_answered = true;
        m_dismissed = dismissed;
        m_result = result;
        emit answered();
    }

private:
    QDBusConnection m_bus;
    QString m_sender;
    QString m_path;
    bool m_listening = false;
    bool m_answered = false;
    bool m_dismissed = false;
    QDBusVariant m_result;
};

// The Secret Service's calls that the store makes, for one of its operations. Every failure
// is thrown as a SecretStoreError naming that operation and the call that failed.
class SecretService {
public:
    SecretService(QString busName, std::string operation)
        : m_bus(QDBusConnection::sessionBus())
        , m_busName(std::move(busName))
        , m_operation(std::move(operation))
    {
    }

    QCoro::Task<Matches> search(Attributes attributes)
    {
        QDBusMessage message = serviceCall(QStringLiteral("SearchItems"));
        message << QVariant::fromValue(attributes);
        const auto reply = co_await call<ObjectPaths, ObjectPaths>(message);
        Matches matches;
        matches.unlocked = reply.argumentAt<0>();
        matches.locked = reply.argumentAt<1>();
        co_return matches;
    }

    // Objects that are unlocked already come back at once, without a prompt.
    QCoro::Task<> unlock(ObjectPaths objects)
    {
        QDBusMessage message = serviceCall(QStringLiteral("Unlock"));
        message << QVariant::fromValue(objects);
        const auto reply = co_await call<ObjectPaths, QDBusObjectPath>(message);
        co_await prompt(reply.reply().service(), reply.argumentAt<1>());
    }

    // The collection behind the "default" alias, created when there is none yet.
    QCoro::Task<QDBusObjectPath> defaultCollection()
    {
        QDBusMessage readAlias = serviceCall(QStringLiteral("ReadAlias"));
        readAlias << kDefaultAlias;
        const auto alias = co_await call<QDBusObjectPath>(readAlias);
        if (alias.value().path() != kNoObject)
            co_return alias.value();
        QDBusMessage create = serviceCall(QStringLiteral("CreateCollection"));
        create << collectionProperties() << kDefaultAlias;
        const auto created = co_await call<QDBusObjectPath, QDBusObjectPath>(create);
        if (created.argumentAt<0>().path() != kNoObject)
            co_return created.argumentAt<0>();
        // Creating a collection asks for its password; the prompt's result is the new collection.
        const QDBusVariant result = co_await prompt(created.reply().service(), created.argumentAt<1>());
        const auto collection = qdbus_cast<QDBusObjectPath>(result.variant());
        if (collection.path().isEmpty() || collection.path() == kNoObject)
            throw failure(QStringLiteral("CreateCollection: the prompt created no collection"));
        co_return collection;
    }

    // The session carries secrets in the clear ("plain"). Only a process of the same user could
    // watch them go by on the session bus, and such a process can already read any unlocked item
    // through this same interface: encrypting the transport would guard nothing more, and would
    // cost a Diffie-Hellman and AES implementation, libgcrypt's weight that speaking to the service
    // directly keeps out of the process.
    QCoro::Task<QDBusObjectPath> openSession()
    {
        QDBusMessage message = serviceCall(QStringLiteral("OpenSession"));
        message << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
        const auto reply = co_await call<QDBusVariant, QDBusObjectPath>(message);
        co_return reply.argumentAt<1>();
    }

    // Closes a session after the work done in it, then throws that work's failure, if any. A
    // failure to close is reported only when the work itself succeeded: the work's failure
    // says more about what went wrong.
    QCoro::Task<> closeSession(QDBusObjectPath session, std::exception_ptr workFailure)
    {
        const QDBusMessage message
            = QDBusMessage::createMethodCall(m_busName, session.path(), kSessionInterface, QStringLiteral("Close"));
        std::exception_ptr closeFailure;
        try {
            co_await call<>(message);
        } catch (const SecretStoreError &) {
            closeFailure = std::current_exception();
        }
        if (workFailure)
            std::rethrow_exception(workFailure);
        if (closeFailure)
            std::rethrow_exception(closeFailure);
    }

    QCoro::Task<QByteArray> secret(QDBusObjectPath item, QDBusObjectPath session)
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(m_busName, item.path(), kItemInterface, QStringLiteral("GetSecret"));
        message << QVariant::fromValue(session);
        const auto reply = co_await call<Secret>(message);
        co_return reply.value().value;
    }

    // Replaces an item with the same attributes, so a key has one entry however often it is written.
    QCoro::Task<> createItem(QDBusObjectPath collection, QVariantMap properties, Secret secret)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_busName, collection.path(), kCollectionInterface,
                                                              QStringLiteral("CreateItem"));
        message << properties << QVariant::fromValue(secret) << true;
        const auto reply = co_await call<QDBusObjectPath, QDBusObjectPath>(message);
        co_await prompt(reply.reply().service(), reply.argumentAt<1>());
    }

    QCoro::Task<> deleteItem(QDBusObjectPath item)
    {
        const QDBusMessage message
            = QDBusMessage::createMethodCall(m_busName, item.path(), kItemInterface, QStringLiteral("Delete"));
        const auto reply = co_await call<QDBusObjectPath>(message);
        co_await prompt(reply.reply().service(), reply.value());
    }

private:
    QDBusMessage serviceCall(const QString &method) const
    {
        return QDBusMessage::createMethodCall(m_busName, kServicePath, kServiceInterface, method);
    }

    SecretStoreError failure(const QString &detail) const
    {
        return SecretStoreError(m_operation + " failed: " + detail.toStdString());
    }

    // Bus errors, a missing service and answers of the wrong signature all end up in isError().
    template<typename... Types>
    QCoro::Task<QDBusPendingReply<Types...>> call(QDBusMessage message)
    {
        const QDBusPendingCall pending = m_bus.asyncCall(message);
        co_await pending;
        const QDBusPendingReply<Types...> reply = pending;
        if (reply.isError())
            throw failure(
                QStringLiteral("%1: %2: %3").arg(message.member(), reply.error().name(), reply.error().message()));
        co_return reply;
    }

    // Shows the prompt the service asked for, if it asked for one, and waits for the user's
    // answer. The signal is matched on the service's unique name, taken from its reply, which
    // spares Qt a blocking lookup of the well-known name's owner.
    QCoro::Task<QDBusVariant> prompt(QString sender, QDBusObjectPath prompt)
    {
        if (prompt.path() == kNoObject)
            co_return QDBusVariant();
        PromptListener listener(m_bus, sender, prompt.path());
        if (!listener.isListening())
            throw failure(QStringLiteral("Prompt: cannot listen for its answer: %1").arg(m_bus.lastError().message()));
        QDBusMessage message
            = QDBusMessage::createMethodCall(m_busName, prompt.path(), kPromptInterface, QStringLiteral("Prompt"));
        // No window of ours to attach the dialog to: the desktop shows it on its own.
        message << QString();
        co_await call<>(message);
        if (!listener.isAnswered()) {
            const auto answered = co_await qCoro(&listener, &PromptListener::answered, kPromptTimeout);
            if (!answered)
                throw failure(QStringLiteral("Prompt: no answer within %1 minutes").arg(kPromptTimeout.count()));
        }
        if (listener.isDismissed())
            throw failure(QStringLiteral("Prompt: dismissed"));
        co_return listener.result();
    }

    QDBusConnection m_bus;
    QString m_busName;
    std::string m_operation;
};

}

SecretServiceStore::SecretServiceStore(QString service, QString busName)
    : m_service(std::move(service))
    , m_busName(std::move(busName))
{
    registerTypes();
}

QCoro::Task<std::optional<QString>> SecretServiceStore::read(QString key)
{
    SecretService service(m_busName, "reading from the secure store");
    const Matches matches = co_await service.search(lookupAttributes(m_service, key));
    if (matches.unlocked.isEmpty() && matches.locked.isEmpty())
        co_return std::nullopt;
    if (matches.unlocked.isEmpty())
        co_await service.unlock(matches.locked);
    const QDBusObjectPath item = matches.unlocked.isEmpty() ? matches.locked.first() : matches.unlocked.first();
    const QDBusObjectPath session = co_await service.openSession();
    std::exception_ptr failure;
    QByteArray value;
    try {
        value = co_await service.secret(item, session);
    } catch (const SecretStoreError &) {
        failure = std::current_exception();
    }
    co_await service.closeSession(session, failure);
    co_return QString::fromUtf8(value);
}

QCoro::Task<> SecretServiceStore::write(QString key, QString value)
{
    SecretService service(m_busName, "writing to the secure store");
    const QDBusObjectPath collection = co_await service.defaultCollection();
    const ObjectPaths collections{collection};
    co_await service.unlock(collections);
    const QDBusObjectPath session = co_await service.openSession();
    Secret secret = textSecret(session, value);
    std::exception_ptr failure;
    try {
        co_await service.createItem(collection, itemProperties(m_service, key), std::move(secret));
    } catch (const SecretStoreError &) {
        failure = std::current_exception();
    }
    co_await service.closeSession(session, failure);
}

QCoro::Task<> SecretServiceStore::remove(QString key)
{
    SecretService service(m_busName, "deleting from the secure store");
    const Matches matches = co_await service.search(lookupAttributes(m_service, key));
    if (!matches.locked.isEmpty())
        co_await service.unlock(matches.locked);
    const ObjectPaths items = matches.unlocked + matches.locked;
    for (const QDBusObjectPath &item : items)
        co_await service.deleteItem(item);
}

}

#include "secret_service_store.moc"
