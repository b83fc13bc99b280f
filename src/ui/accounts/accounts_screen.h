#pragma once

#include "data/models.h"
#include "platform/query.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace mirvo {

class Clock;
class DataQueries;
class QueryStates;
class RefreshScrollArea;
class Repo;
class StatTile;

// The money accounts with the balances the server reports: the total of the active ones, the
// active accounts, the archived ones under their own heading, and how a balance comes about.
// A row opens the account form; the add button opens it for a new account. A pull, F5 or
// Ctrl+R fetches the accounts again.
class AccountsScreen : public QWidget {
    Q_OBJECT

public:
    // Opens the transaction form of another destination as a new transaction of a type.
    using OpenTransactionForm = std::function<void(QWidget *context, TxType type)>;

    // Without openTransactionForm the title bar offers no income or transfer button.
    AccountsScreen(DataQueries &queries, Repo &repo, Clock &clock, OpenTransactionForm openTransactionForm = {},
                   QWidget *parent = nullptr);

    StatTile *totalTile() const { return m_total; }
    RefreshScrollArea *scrollArea() const { return m_scroll; }
    void showForm(std::optional<Account> existing);

private:
    void render();
    void fillList(const QList<Account> &accounts);
    void clearList();
    void refresh();

    DataQueries &m_queries;
    Repo &m_repo;
    Clock &m_clock;
    QueryStates *m_states;
    RefreshScrollArea *m_scroll;
    QVBoxLayout *m_list;
    StatTile *m_total;
    QueryWatch m_watch;
};

} // namespace mirvo
