/*
 * Keeps the session tokens in the secure store under three keys, and numbers sessions so that late
 * writes are dropped. Every sign-in and every clear() bumps the counter, and write() compares it
 * with its own session after each await, giving up once they differ.
 */
#include "token_store.h"

#include <QtNumeric>

#include <limits>

namespace mirvo {

SessionTokens SessionTokens::fromJson(JsonValue answer)
{
    const RecordReader record(answer, "SessionTokens");
    // Only a JSON number is accepted here, although integer() alone would also parse a decimal
    // text.
    if (!record["accessExpiresIn"].isNumber())
        record.fail("accessExpiresIn", "must be a number");
    return {record.requiredText("accessToken"), record.requiredText("refreshToken"), record.integer("accessExpiresIn")};
}

// Example: now 1,000,000 ms and a lifetime of 3600 s give 1,000,000 + 3,600,000 = 4,600,000; on
// overflow, the sign of the lifetime picks the latest or the earliest instant.
qint64 expiryAfter(qint64 nowMs, qint64 lifetimeSeconds)
{
    constexpr qint64 kLatest = std::numeric_limits<qint64>::max();
    constexpr qint64 kEarliest = std::numeric_limits<qint64>::min();
    qint64 lifetimeMs = 0;
    if (qMulOverflow(lifetimeSeconds, qint64(1000), &lifetimeMs))
        return lifetimeSeconds > 0 ? kLatest : kEarliest;
    qint64 expiry = 0;
    if (qAddOverflow(nowMs, lifetimeMs, &expiry))
        return lifetimeMs > 0 ? kLatest : kEarliest;
    return expiry;
}

TokenStore::TokenStore(SecretStore &store, const Clock &clock)
    : m_store(store)
    , m_clock(clock)
{
}

QCoro::Task<> TokenStore::beginSession(SessionTokens tokens)
{
    co_await write(++m_session, std::move(tokens));
}

QCoro::Task<bool> TokenStore::renew(Session session, SessionTokens tokens)
{
    return write(session, std::move(tokens));
}

QCoro::Task<bool> TokenStore::write(Session session, SessionTokens tokens)
{
    if (session != m_session)
        co_return false;
    co_await m_store.write(kAccessKey, tokens.access);
    if (session != m_session)
        co_return false;
    co_await m_store.write(kRefreshKey, tokens.refresh);
    if (session != m_session)
        co_return false;
    // Computed only after both tokens are stored, so the lifetime is counted from this moment on
    // this machine's clock, not from when the server answered.
    const qint64 expiry = expiryAfter(m_clock.nowMs(), tokens.lifetimeSeconds);
    co_await m_store.write(kAccessExpKey, QString::number(expiry));
    co_return true;
}

QCoro::Task<> TokenStore::clear()
{
    // Bumped before the removals, so any write still in flight stops at its next check.
    ++m_session;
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
