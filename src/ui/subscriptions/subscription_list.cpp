/*
 * Lays out a loaded subscription list in one centred column: two stat tiles from the grouped
 * totals, a titled section of tiles for each group, and a closing note. Each tile's activation is
 * forwarded through the list's opened signal, and tiles() finds the tiles again by searching the
 * widget tree rather than keeping its own list.
 */
#include "subscription_list.h"

#include "core/format.h"
#include "kit/muted_label.h"
#include "look/theme.h"
#include "subscription_groups.h"
#include "subscription_tile.h"
#include "ui/elements/section_title.h"
#include "ui/elements/stat_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kColumnWidth = 760;
// Room under the last row so that the floating add button never covers it.
constexpr int kAddButtonRoom = 56 + 16;

} // namespace

SubscriptionList::SubscriptionList(const QList<Subscription> &subscriptions, const QHash<QString, Account> &accounts,
                                   QWidget *parent)
    : QWidget(parent)
{
    const SubscriptionGroups groups = groupSubscriptions(subscriptions);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, kAddButtonRoom);
    auto *column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    // Wider windows keep the column at its width, centred.
    outer->addStretch();
    // Stretch factor 1 lets the column take the spare width up to its 760 maximum, and the two
    // outer stretches share whatever is left.
    outer->addWidget(column, 1);
    outer->addStretch();
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *totals = new QHBoxLayout;
    totals->setSpacing(12);
    totals->addWidget(new StatTile(tr("Ανά μήνα"), money(groups.monthlyCents), QStringLiteral("autorenew")), 1);
    auto *yearly = new StatTile(tr("Ανά έτος"), money(groups.yearlyCents()), QStringLiteral("calendar_month"));
    // The count under the yearly figure covers active subscriptions only, matching the totals.
    yearly->setSubLine(QString::number(groups.active.size()) + tr(" ενεργές"));
    totals->addWidget(yearly, 1);
    layout->addLayout(totals);

    layout->addWidget(new SectionTitle(tr("Ενεργές")));
    addTiles(layout, column, groups.active, accounts);
    if (!groups.cancelled.isEmpty()) {
        layout->addWidget(new SectionTitle(tr("Ακυρωμένες")));
        addTiles(layout, column, groups.cancelled, accounts);
    }
    QLabel *note = mutedLabel(tr("Κάθε χρέωση καταγράφεται αυτόματα ως έξοδο «Συνδρομή» την ημέρα της και "
                                 "αφαιρείται από τον λογαριασμό."),
                              TextStyle::bodySmall);
    note->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addStretch();
}

QList<SubscriptionTile *> SubscriptionList::tiles() const
{
    // The search is recursive, so tiles from both sections are returned.
    return findChildren<SubscriptionTile *>();
}

void SubscriptionList::addTiles(QLayout *layout, QWidget *column, const QList<Subscription> &group,
                                const QHash<QString, Account> &accounts)
{
    for (const Subscription &subscription : group) {
        // Each tile is parented to the column itself, which is where
        // SubscriptionTile::focusNeighbour looks for siblings, so the arrow keys move across both
        // sections.
        auto *tile = new SubscriptionTile(subscription, subtitleOf(subscription, accounts), column);
        // Signal-to-signal connection: a tile's activated passes its subscription straight on as
        // opened.
        connect(tile, &SubscriptionTile::activated, this, &SubscriptionList::opened);
        layout->addWidget(tile);
    }
}

} // namespace mirvo
