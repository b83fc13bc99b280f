/*
 * Hosts the subscriptions page: a title above a QueryStates that switches between the status view,
 * the empty state and a scroll area holding a SubscriptionList. Watches on the subscriptions and
 * accounts queries call rebuild, which picks the empty state or builds a fresh list. showList
 * swaps the list widget while keeping the scroll position and the focused row. A row or the add
 * button opens SubscriptionForm in a sheet.
 */
#include "subscriptions_screen.h"

#include "data/queries.h"
#include "kit/floating_action_button.h"
#include "kit/refresh_scroll_area.h"
#include "look/theme.h"
#include "subscription_form.h"
#include "subscription_list.h"
#include "subscription_tile.h"
#include "ui/elements/empty_state.h"
#include "ui/elements/query_states.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QHash<QString, Account> accountsById(const DataQueries &queries)
{
    QHash<QString, Account> byId;
    // When the accounts query has no data, the table is empty and every subtitle falls back to the
    // no-account wording.
    if (const QList<Account> *accounts = queries.accounts.data()) {
        for (const Account &account : *accounts)
            byId.insert(account.id, account);
    }
    return byId;
}

} // namespace

SubscriptionsScreen::SubscriptionsScreen(DataQueries &queries, Repo &repo, Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_queries(queries)
    , m_repo(repo)
    , m_clock(clock)
    , m_states(new QueryStates(queries.subscriptions))
    , m_empty(new EmptyState(QStringLiteral("autorenew"), tr("Καμία συνδρομή"),
                             tr("Netflix, Spotify, γυμναστήριο… Πάτα + και θα χρεώνονται μόνες τους στην ώρα τους.")))
    , m_list(new RefreshScrollArea)
    , m_add(new FloatingActionButton(QStringLiteral("add"), tr("Νέα συνδρομή"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(tr("Συνδρομές"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    title->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(title);
    layout->addWidget(m_states, 1);

    m_states->addWidget(m_empty);
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_states->addWidget(m_list);

    // The pull asks for the subscriptions only: the account names rarely change meanwhile.
    connect(m_list, &RefreshScrollArea::refreshRequested, this, [this] { m_queries.subscriptions.invalidate(); });
    // The refresh keys go through refresh(), which chooses between the scroll area's own refresh
    // and a plain invalidate depending on the page shown.
    addRefreshKeys(this, [this] { refresh(); });
    connect(m_add, &QAbstractButton::clicked, this, [this] { openForm(std::nullopt); });

    m_subscriptionsWatch = QueryWatch(m_queries.subscriptions, this, [this] { rebuild(); });
    // Account changes also rebuild, so subtitles pick up renamed accounts without fetching the
    // subscriptions again.
    m_accountsWatch = QueryWatch(m_queries.accounts, this, [this] { rebuild(); });
    // Builds once right away, so the current query state shows without waiting for a change.
    rebuild();
}

QList<SubscriptionTile *> SubscriptionsScreen::tiles() const
{
    auto *list = qobject_cast<SubscriptionList *>(m_list->widget());
    // Returns empty whenever the status or empty page is showing, even if an older list widget is
    // still inside the scroll area.
    if (m_states->currentWidget() != m_list || !list)
        return {};
    return list->tiles();
}

void SubscriptionsScreen::refresh()
{
    if (m_states->showsPage())
        m_list->refresh();
    else
        m_queries.subscriptions.invalidate();
}

void SubscriptionsScreen::rebuild()
{
    if (!m_states->showStatus())
        return;
    // data() is dereferenced without a null check, so this path relies on showStatus returning
    // true only when the subscriptions query holds data.
    const QList<Subscription> &subscriptions = *m_queries.subscriptions.data();
    if (subscriptions.isEmpty())
        m_states->setCurrentWidget(m_empty);
    else
        showList(subscriptions);
}

void SubscriptionsScreen::showList(const QList<Subscription> &subscriptions)
{
    // The rows are made anew; the row that had the focus keeps it, and the view stays where it was.
    QString focusedId;
    for (SubscriptionTile *tile : tiles()) {
        if (tile->hasFocus())
            focusedId = tile->subscription().id;
    }
    // The scroll value and the focused id are read before takeWidget, while the old tiles are
    // still in place.
    const int scrolled = m_list->verticalScrollBar()->value();
    QWidget *old = m_list->takeWidget();
    auto *list = new SubscriptionList(subscriptions, accountsById(m_queries));
    connect(list, &SubscriptionList::opened, this, [this](const Subscription &chosen) { openForm(chosen); });
    m_list->setWidget(list);
    if (old)
        old->deleteLater();
    m_states->setCurrentWidget(m_list);
    // The value is restored after the new list is set, and QScrollBar clamps it to its current
    // range.
    m_list->verticalScrollBar()->setValue(scrolled);
    for (SubscriptionTile *tile : tiles()) {
        // If the focused subscription is gone from the new list, no tile gets focus.
        if (!focusedId.isEmpty() && tile->subscription().id == focusedId)
            tile->setFocus();
    }
}

void SubscriptionsScreen::openForm(const std::optional<Subscription> &existing)
{
    // A nullopt opens an empty form for a new subscription.
    auto *form = new SubscriptionForm(m_queries, m_repo, m_clock, existing);
    const QString title = existing ? existing->name : tr("Νέα συνδρομή");
    // The sheet lives on by itself; the list refreshes through the queries the save drops.
    showFormSheet(this, title, form);
}

} // namespace mirvo
