#pragma once

#include "core/api.h"

#include <QString>

#include <optional>

namespace mirvo {

// What the subscription form sends. The cancellation date belongs to an existing
// subscription only: a new one has no such key at all, an edited one sends null once cleared.
struct SubscriptionFields {
    QString name;
    qint64 amountCents = 0;
    qint64 intervalMonths = 1;
    QString firstChargeDate;
    std::optional<QString> accountId;
    std::optional<QString> categoryId;
    QString notes;
    bool editing = false;
    std::optional<QString> cancelledAt;
};

// The request body, keys in the order the server documents them; name and notes trimmed.
Json subscriptionBody(const SubscriptionFields &fields);

} // namespace mirvo
