#pragma once

#include "data/models.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// How soon an active subscription charges next; it sets the colour that draws the eye to a row.
enum class Urgency {
    none, // cancelled, no day count, or more than 30 days away
    soon, // 8 to 30 days
    due, // 7 days or fewer, overdue included
};

Urgency urgencyOf(const Subscription &subscription);
// The colour of an urgency in the current theme; none for Urgency::none.
std::optional<QColor> accentOf(Urgency urgency);

// The list as the screen shows it: the active subscriptions, the soonest charge first and
// those without a day count last; the cancelled ones after them in the server's order; the
// totals of the active ones.
struct SubscriptionGroups {
    QList<Subscription> active;
    QList<Subscription> cancelled;
    qint64 monthlyCents = 0;

    // Twelve months of the monthly total, not the server's own yearly figure, so the two
    // tiles always agree.
    qint64 yearlyCents() const { return monthlyCents * 12; }
};

SubscriptionGroups groupSubscriptions(const QList<Subscription> &subscriptions);

// The row's small text: frequency, account and next charge for an active subscription (two
// lines), the cancellation date for a cancelled one.
QString subtitleOf(const Subscription &subscription, const QHash<QString, Account> &accounts);

} // namespace mirvo
