/*
 * Keeps the server base address: the default at first, the stored one once load() has read it, and
 * any address given to set() after that. ready() waits for that first read, and changed() is
 * emitted only when the value really differs.
 */
#include "server_url.h"

#include <qcoro/qcorosignal.h>

namespace mirvo {

ServerUrl::ServerUrl(SecretStore &store, QString defaultUrl, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_defaultUrl(std::move(defaultUrl))
    , m_value(m_defaultUrl)
{
    load();
}

QCoro::Task<> ServerUrl::load()
{
    try {
        const auto stored = co_await m_store.read(kServerKey);
        // An address the user set while the read was under way is newer than the stored one.
        if (stored && !stored->isEmpty() && !m_setByUser)
            apply(*stored);
    } catch (...) {
        m_loadError = std::current_exception();
    }
    m_loaded = true;
    emit loaded();
}

QCoro::Task<> ServerUrl::ready()
{
    if (!m_loaded)
        co_await qCoro(this, &ServerUrl::loaded);
    if (m_loadError)
        std::rethrow_exception(m_loadError);
}

QString ServerUrl::normalise(const QString &address, const QString &defaultUrl)
{
    QString result = address.trimmed();
    while (result.endsWith(u'/'))
        result.chop(1);
    if (result.isEmpty())
        result = defaultUrl;
    if (!result.startsWith(QLatin1String("http://")) && !result.startsWith(QLatin1String("https://")))
        result.prepend(QLatin1String("https://"));
    return result;
}

QCoro::Task<> ServerUrl::set(QString address)
{
    // Flagged before anything else, so a load() still awaiting the store will not replace this
    // address.
    m_setByUser = true;
    const QString normalised = normalise(address, m_defaultUrl);
    apply(normalised);
    co_await m_store.write(kServerKey, normalised);
}

void ServerUrl::apply(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed(m_value);
}

}
