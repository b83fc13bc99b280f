#pragma once

#include "core/record_reader.h"
#include "platform/clock.h"
#include "secure_store/secure_store.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mirvo {

inline constexpr auto kAccessKey = "mirvo.access";
inline constexpr auto kRefreshKey = "mirvo.refresh";
inline constexpr auto kAccessExpKey = "mirvo.accessExp";

// What the server hands out at a sign-in and at every renewal.
struct SessionTokens {
    QString access;
    QString refresh;
    qint64 lifetimeSeconds = 0;

    // Reads `accessToken`, `refreshToken` and `accessExpiresIn`; throws MalformedRecord
    // when one is missing. A lifetime beyond qint64 saturates.
    static SessionTokens fromJson(JsonValue answer);
};

// The expiry instant of a lifetime that starts now; saturates instead of overflowing.
qint64 expiryAfter(qint64 nowMs, qint64 lifetimeSeconds);

// The session's tokens in the secure store. Store failures reach the caller.
//
// Every sign-in and every sign-out starts a new session, numbered here; a renewal continues
// the current one. A request remembers the session it started in, so that an answer that
// arrives after the session ended cannot act on the next one.
class TokenStore {
public:
    using Session = quint64;

    TokenStore(SecretStore &store, const Clock &clock);

    Session session() const { return m_session; }
    // Expires with this store: a request still under way when its owner is torn down tells by
    // it that the store, and the clock lent with it, are gone.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Starts a new session with the tokens of a sign-in.
    QCoro::Task<> beginSession(SessionTokens tokens);
    // Stores renewed tokens, unless the given session has ended meanwhile; yields whether
    // they were stored.
    QCoro::Task<bool> renew(Session session, SessionTokens tokens);
    // Ends the session: forgets every token.
    QCoro::Task<> clear();

    QCoro::Task<std::optional<QString>> access();
    QCoro::Task<std::optional<QString>> refresh();
    // 0 when nothing is stored or the stored text is not a whole decimal number.
    QCoro::Task<qint64> accessExpMs();

private:
    // Writes the access token, then the refresh token, then the expiry instant computed on
    // this machine's clock; stops as soon as the session is no longer the given one.
    QCoro::Task<bool> write(Session session, SessionTokens tokens);

    SecretStore &m_store;
    const Clock &m_clock;
    Session m_session = 0;
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

}
