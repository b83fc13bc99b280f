#pragma once

#include "data/models.h"
#include "platform/query.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace mirvo {

class Clock;
class DataQueries;
class EmptyState;
class FloatingActionButton;
class QueryStates;
class RefreshScrollArea;
class Repo;
class SubscriptionTile;

// The subscriptions destination: the monthly and yearly totals, the active subscriptions by
// the nearness of their next charge, the cancelled ones after them, and the add button. A row
// or the add button opens the subscription form; after a change the repository drops the
// queries, so the list follows by itself.
class SubscriptionsScreen : public QWidget {
    Q_OBJECT

public:
    SubscriptionsScreen(DataQueries &queries, Repo &repo, Clock &clock, QWidget *parent = nullptr);

    QList<SubscriptionTile *> tiles() const;
    FloatingActionButton *addButton() const { return m_add; }
    // Fetches the list again, as a pull does.
    void refresh();

private:
    void rebuild();
    void showList(const QList<Subscription> &subscriptions);
    void openForm(const std::optional<Subscription> &existing);

    DataQueries &m_queries;
    Repo &m_repo;
    Clock &m_clock;
    QueryStates *m_states;
    EmptyState *m_empty;
    RefreshScrollArea *m_list;
    FloatingActionButton *m_add;
    QueryWatch m_subscriptionsWatch;
    QueryWatch m_accountsWatch;
};

} // namespace mirvo
