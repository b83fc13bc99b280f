/*
 * Builds the month's transactions screen: a title, a bar with the month stepper and the search
 * field, and a body that switches between query status pages, the list and an empty panel. Changes
 * to the month query, the accounts, the categories or the search text all lead to render. render
 * asks the body whether data is ready and, when it is, passes the month's rows to showListing.
 * showListing filters and groups them with listMonth and loads them into the model, or falls back
 * to showEmpty when nothing matches.
 */
#include "transactions_screen.h"

#include "data/queries.h"
#include "kit/floating_action_button.h"
#include "kit/text_field.h"
#include "look/theme.h"
#include "month_listing.h"
#include "month_row.h"
#include "platform/clock.h"
#include "transaction_form.h"
#include "transaction_list_model.h"
#include "transaction_list_view.h"
#include "ui/elements/empty_state.h"
#include "ui/elements/query_states.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The cap limits only the bar that holds the month row and the search field.
constexpr int kColumnWidth = 720;

QDate firstOfMonth(QDate day)
{
    // Any day is moved to the 1st of its month, so m_month always names a whole month. For
    // example, the 17th of a month becomes the 1st.
    return QDate(day.year(), day.month(), 1);
}

} // namespace

TransactionsScreen::TransactionsScreen(DataQueries &queries, Repo &repo, Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_queries(queries)
    , m_repo(repo)
    , m_clock(clock)
    , m_month(firstOfMonth(clock.today()))
    , m_monthRow(new MonthRow(m_month))
    , m_search(new TextField(tr("Αναζήτηση στην περιγραφή…")))
    , m_body(new QueryStates(queries.transactions(monthKey(m_month))))
    , m_model(new TransactionListModel(this))
    , m_list(new TransactionListView(m_model))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(tr("Κινήσεις"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    title->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(title);

    auto *bar = new QWidget;
    bar->setMaximumWidth(kColumnWidth);
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 16, 8);
    barLayout->setSpacing(4);
    barLayout->addWidget(m_monthRow);
    m_search->setLeadingIcon(QStringLiteral("search"));
    barLayout->addWidget(m_search);
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(bar);
    layout->addLayout(barRow);

    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    m_add = new FloatingActionButton(QStringLiteral("add"), tr("Νέα κίνηση"), this);
    // nullopt opens the form for a new entry rather than for an existing transaction.
    connect(m_add, &FloatingActionButton::clicked, this, [this] { openForm(std::nullopt); });
    connect(m_list, &TransactionListView::opened, this,
            [this](const Transaction &transaction) { openForm(transaction); });
    connect(m_monthRow, &MonthRow::stepped, this, &TransactionsScreen::showMonth);
    // Every keystroke filters at once: there is no delay and nothing to submit.
    connect(m_search, &TextField::textChanged, this, [this] { render(); });

    addRefreshKeys(this, [this] { refresh(); });

    // Accounts and categories feed the lookups that name each row, so a change to either redraws
    // the list.
    m_accountsWatch = QueryWatch(m_queries.accounts, this, [this] { render(); });
    m_categoriesWatch = QueryWatch(m_queries.categories, this, [this] { render(); });
    // showMonth points the body and the month watch at the query and draws the first time.
    showMonth(m_month);
}

EmptyState *TransactionsScreen::emptyState() const
{
    // This is null whenever the body shows another page, even if a panel exists.
    return m_body->currentWidget() == m_empty ? m_empty : nullptr;
}

QWidget *TransactionsScreen::body() const
{
    return m_body->currentWidget();
}

bool TransactionsScreen::isLoading() const
{
    return m_queries.transactions(monthKey(m_month)).status() == QueryStatus::Loading;
}

void TransactionsScreen::refresh()
{
    // Invalidating makes the month query fetch again, and m_monthWatch brings the result back
    // through render.
    m_queries.transactions(monthKey(m_month)).invalidate();
}

void TransactionsScreen::openForm(const std::optional<Transaction> &existing)
{
    showTransactionForm(this, m_queries, m_repo, m_clock, TxType::expense, existing);
}

void TransactionsScreen::showMonth(QDate month)
{
    m_month = month;
    m_monthRow->setMonth(month);
    // A month seen before shows its kept rows at once, without a request.
    QueryBase &query = m_queries.transactions(monthKey(month));
    m_body->setQuery(query);
    // Assigning a new watch replaces the previous month's watch, so only the shown month triggers
    // render.
    m_monthWatch = QueryWatch(query, this, [this] { render(); });
    render();
}

void TransactionsScreen::render()
{
    // data() is dereferenced only when showStatus returns true. Otherwise the body keeps showing
    // its status page.
    if (m_body->showStatus())
        showListing(*m_queries.transactions(monthKey(m_month)).data());
}

void TransactionsScreen::showListing(const QList<Transaction> &transactions)
{
    RecordLookups lookups = RecordLookups::of(m_queries.accounts.data(), m_queries.categories.data());
    // The search text goes into listMonth, so an empty result can mean either no transactions or
    // no match.
    const MonthListing listing = listMonth(transactions, lookups, m_search->text());
    if (listing.isEmpty()) {
        showEmpty();
        return;
    }
    // A refresh or a keystroke rebuilds the rows; the keyboard and the scroll stay where they were.
    const Transaction *current = m_list->currentTransaction();
    // The id is kept, not the pointer, because the pointer points into model storage that setMonth
    // replaces.
    const QString currentId = current ? current->id : QString();
    const int scrolled = m_list->verticalScrollBar()->value();
    m_model->setMonth(transactions, std::move(lookups), listing);
    // Laid out now rather than on the next paint, so the scroll range is there to restore.
    m_list->doItemsLayout();
    if (!currentId.isEmpty())
        m_list->keepCurrent(currentId);
    // The saved value is applied after layout. A value beyond the new range is clamped by the
    // scroll bar.
    m_list->verticalScrollBar()->setValue(scrolled);
    m_body->setCurrentWidget(m_list);
}

void TransactionsScreen::showEmpty()
{
    const QString search = searchKey(m_search->text());
    const QString message = search.isEmpty() ? tr("Πάτα + για να καταχωρήσεις το πρώτο έξοδο.")
                                             : tr("Τίποτα δεν ταιριάζει με «%1».").arg(search);
    // A panel is rebuilt only when its message changes. The new one is added before the old one is
    // deleted, so the body always has the page it is about to show.
    if (!m_empty || m_empty->message() != message) {
        auto *empty = new EmptyState(QStringLiteral("receipt_long"), tr("Καμία κίνηση"), message);
        m_body->addWidget(empty);
        delete m_empty;
        m_empty = empty;
    }
    // Clearing the model leaves the view with no current transaction, so the next showListing has
    // no id to restore.
    m_model->setMonth({}, {}, {});
    m_body->setCurrentWidget(m_empty);
}

} // namespace mirvo
