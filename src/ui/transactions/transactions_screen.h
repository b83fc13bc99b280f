#pragma once

#include "data/models.h"
#include "platform/query.h"

#include <QDate>
#include <QWidget>

#include <optional>

namespace mirvo {

class Clock;
class DataQueries;
class EmptyState;
class FloatingActionButton;
class MonthRow;
class QueryStates;
class Repo;
class TextField;
class TransactionListModel;
class TransactionListView;

// The transactions of one month, grouped by day in the server's order, with the month's
// expense and income totals over them and a search in descriptions and category names. The
// month and the search stay as they were while the user is elsewhere. A row opens the
// transaction form; the add button opens it for a new expense. F5 or Ctrl+R fetches the month
// again.
class TransactionsScreen : public QWidget {
    Q_OBJECT

public:
    // The clock gives the month shown first (the current one) and outlives the screen.
    TransactionsScreen(DataQueries &queries, Repo &repo, Clock &clock, QWidget *parent = nullptr);

    QDate month() const { return m_month; }
    MonthRow *monthRow() const { return m_monthRow; }
    TextField *searchField() const { return m_search; }
    TransactionListView *list() const { return m_list; }
    TransactionListModel *listModel() const { return m_model; }
    // The panel shown when nothing is left to list, or null.
    EmptyState *emptyState() const;
    // The page of the body shown now: progress ring, failure, empty panel or list.
    QWidget *body() const;
    // The month has not arrived yet (its first fetch, or its retries, are under way).
    bool isLoading() const;
    FloatingActionButton *addButton() const { return m_add; }

    // Fetches the month again, as a pull does.
    void refresh();
    void openForm(const std::optional<Transaction> &existing);

private:
    void showMonth(QDate month);
    void render();
    void showListing(const QList<Transaction> &transactions);
    void showEmpty();

    DataQueries &m_queries;
    Repo &m_repo;
    Clock &m_clock;
    QDate m_month;
    MonthRow *m_monthRow;
    TextField *m_search;
    QueryStates *m_body;
    EmptyState *m_empty = nullptr;
    TransactionListModel *m_model;
    TransactionListView *m_list;
    FloatingActionButton *m_add;
    QueryWatch m_monthWatch;
    QueryWatch m_accountsWatch;
    QueryWatch m_categoriesWatch;
};

} // namespace mirvo
