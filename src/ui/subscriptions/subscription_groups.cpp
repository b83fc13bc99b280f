/*
 * Sorts, sums and describes subscriptions for the list screen. groupSubscriptions splits the
 * server's list into active and cancelled and totals the active monthly amounts. urgencyOf turns
 * an active subscription's day count into a level, and accentOf maps that level to a colour.
 * subtitleOf builds a row's small text, looking account names up in the table it is given.
 */
#include "subscription_groups.h"

#include "core/format.h"
#include "look/colors.h"
#include "look/theme.h"

#include <algorithm>

namespace mirvo {

namespace {

constexpr qint64 kDueDays = 7;
constexpr qint64 kSoonDays = 30;
// Stands in for a missing day count so that such subscriptions sort after every real one.
constexpr qint64 kNoDaysSortKey = 9999;

qint64 sortKeyOf(const Subscription &subscription)
{
    return subscription.daysUntilNext.value_or(kNoDaysSortKey);
}

QString accountNameOf(const Subscription &subscription, const QHash<QString, Account> &accounts)
{
    if (subscription.accountId) {
        const auto found = accounts.constFind(*subscription.accountId);
        if (found != accounts.constEnd())
            return found->name;
    }
    // Used both when the subscription has no account and when its id is not in the table, for
    // example when the caller's accounts query has no data yet.
    return QStringLiteral("χωρίς λογαριασμό");
}

} // namespace

Urgency urgencyOf(const Subscription &subscription)
{
    if (!subscription.active || !subscription.daysUntilNext)
        return Urgency::none;
    const qint64 days = *subscription.daysUntilNext;
    if (days <= kDueDays)
        return Urgency::due;
    if (days <= kSoonDays)
        return Urgency::soon;
    return Urgency::none;
}

std::optional<QColor> accentOf(Urgency urgency)
{
    switch (urgency) {
    case Urgency::due:
        return Theme::scheme().error();
    case Urgency::soon:
        // Soon uses a fixed orange constant rather than a scheme colour, so unlike due it does not
        // change with the theme's scheme.
        return QColor::fromRgba(colors::kWarningOrange);
    case Urgency::none:
        break;
    }
    return std::nullopt;
}

SubscriptionGroups groupSubscriptions(const QList<Subscription> &subscriptions)
{
    SubscriptionGroups groups;
    for (const Subscription &subscription : subscriptions) {
        if (subscription.active) {
            groups.active.append(subscription);
            // Only active subscriptions add to the total, so both tiles show zero when every
            // subscription is cancelled.
            groups.monthlyCents += subscription.monthlyCents;
        } else {
            groups.cancelled.append(subscription);
        }
    }
    // stable_sort keeps the server's order among subscriptions with the same day count, and among
    // all those without one.
    std::stable_sort(groups.active.begin(), groups.active.end(),
                     [](const Subscription &a, const Subscription &b) { return sortKeyOf(a) < sortKeyOf(b); });
    return groups;
}

QString subtitleOf(const Subscription &subscription, const QHash<QString, Account> &accounts)
{
    if (!subscription.active)
        return QStringLiteral("Ακυρώθηκε ")
            + (subscription.cancelledAt ? shortDate(*subscription.cancelledAt) : QString());
    // A missing next date shows as a dash, while relativeDays is handed the optional day count as
    // it is.
    const QString next = subscription.nextChargeDate ? shortDate(*subscription.nextChargeDate) : QStringLiteral("—");
    return subscription.intervalLabel() + QStringLiteral(" · ") + accountNameOf(subscription, accounts)
        + QStringLiteral("\nΕπόμενη: ") + next + QStringLiteral(" (") + relativeDays(subscription.daysUntilNext)
        + QStringLiteral(")");
}

} // namespace mirvo
