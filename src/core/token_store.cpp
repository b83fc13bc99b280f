#include "token_store.h"

namespace mirvo {

TokenStore::TokenStore(SecretStore &store, const Clock &clock)
    : m_store(store)
    , m_clock(clock)
{
}

QCoro::Task<> TokenStore::save(QString access, qint64 lifetimeSeconds, QString refresh)
{
    co_await m_store.write(kAccessKey, access);
    co_await m_store.write(kRefreshKey, refresh);
    const qint64 expiry = m_clock.nowMs() + lifetimeSeconds * 1000;
    co_await m_store.write(kAccessExpKey, QString::number(expiry));
}

QCoro::Task<> TokenStore::clear()
{
    co_await m_store.remove(kAccessKey);
    co_await m_store.remove(kRefreshKey);
    co_await m_store.remove(kAccessExpKey);
}

QCoro::Task<std::optional<QString>> TokenStore::access()
{
    return m_store.read(kAccessKey);
}

QCoro::Task<std::optional<QString>> TokenStore::refresh()
{
    return m_store.read(kRefreshKey);
}

QCoro::Task<qint64> TokenStore::accessExpMs()
{
    const auto stored = co_await m_store.read(kAccessExpKey);
    if (!stored)
        co_return 0;
    bool ok = false;
    const qint64 value = stored->toLongLong(&ok);
    co_return ok ? value : 0;
}

}
