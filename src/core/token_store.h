#pragma once

#include "platform/clock.h"
#include "secure_store/secure_store.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mirvo {

inline constexpr auto kAccessKey = "mirvo.access";
inline constexpr auto kRefreshKey = "mirvo.refresh";
inline constexpr auto kAccessExpKey = "mirvo.accessExp";

// The session's tokens in the secure store. Store failures reach the caller.
class TokenStore {
public:
    TokenStore(SecretStore &store, const Clock &clock);

    // Writes the access token, then the refresh token, then the expiry instant computed
    // on this machine's clock from the lifetime in seconds.
    QCoro::Task<> save(QString access, qint64 lifetimeSeconds, QString refresh);
    QCoro::Task<> clear();

    QCoro::Task<std::optional<QString>> access();
    QCoro::Task<std::optional<QString>> refresh();
    // 0 when nothing is stored or the stored text is not a whole decimal number.
    QCoro::Task<qint64> accessExpMs();

private:
    SecretStore &m_store;
    const Clock &m_clock;
};

}
