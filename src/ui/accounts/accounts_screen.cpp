/*
 * Shows the money accounts as a list that is rebuilt each time the accounts query changes. A
 * QueryWatch calls render. Once QueryStates allows it, render clears the layout and refills it
 * with a total tile, the active accounts, a section of archived ones and an explanation. Refresh
 * requests and refresh keys invalidate the query. The add button and each tile open AccountForm in
 * a sheet.
 */
#include "accounts_screen.h"

#include "account_form.h"
#include "account_tile.h"
#include "core/format.h"
#include "data/queries.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "kit/muted_label.h"
#include "kit/refresh_scroll_area.h"
#include "look/colors.h"
#include "look/theme.h"
#include "ui/elements/list_column.h"
#include "ui/elements/query_states.h"
#include "ui/elements/section_title.h"
#include "ui/elements/stat_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace mirvo {

namespace {

constexpr int kListWidth = 720;
constexpr int kRowGap = 8;
// Room at the end of the list, so that the add button never covers the last line.
constexpr int kEndSpace = 96;

// Adds up only unarchived balances. For example, 1000, -250 and an archived 500 cents give a total
// of 750.
qint64 activeTotal(const QList<Account> &accounts)
{
    return std::accumulate(accounts.begin(), accounts.end(), qint64(0), [](qint64 sum, const Account &account) {
        return account.archived ? sum : sum + account.balanceCents;
    });
}

QColor totalColor(qint64 cents)
{
    // Zero counts as non-negative and shows in the income green.
    return cents < 0 ? Theme::scheme().error() : QColor::fromRgba(colors::kIncomeGreen);
}

} // namespace

AccountsScreen::AccountsScreen(DataQueries &queries, Repo &repo, Clock &clock, OpenTransactionForm openTransactionForm,
                               QWidget *parent)
    : QWidget(parent)
    , m_queries(queries)
    , m_repo(repo)
    , m_clock(clock)
    , m_states(new QueryStates(queries.accounts))
    , m_scroll(new RefreshScrollArea)
    , m_list(new QVBoxLayout)
    , m_total(new StatTile(tr("Σύνολο"), money(0), QStringLiteral("account_balance_wallet")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(16, 12, 16, 8);
    auto *title = new QLabel(tr("Λογαριασμοί"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    titleBar->addWidget(title, 1);
    // The transfer and income buttons exist only when a callback was given. Each one passes the
    // screen and its transaction type to the callback.
    if (openTransactionForm) {
        auto *transfer = new IconButton(QStringLiteral("swap_horiz"), tr("Μεταφορά"));
        connect(transfer, &IconButton::clicked, this,
                [this, openTransactionForm] { openTransactionForm(this, TxType::transfer); });
        auto *income = new IconButton(QStringLiteral("add_card"), tr("Έσοδο"));
        connect(income, &IconButton::clicked, this,
                [this, openTransactionForm] { openTransactionForm(this, TxType::income); });
        titleBar->addWidget(transfer);
        titleBar->addWidget(income);
    }
    layout->addLayout(titleBar);

    m_list->setContentsMargins(16, 8, 16, 0);
    m_list->setSpacing(kRowGap);
    m_scroll->setWidget(listColumn(m_list, kListWidth));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    connect(m_scroll, &RefreshScrollArea::refreshRequested, this, [this] { m_queries.accounts.invalidate(); });

    m_states->addWidget(m_scroll);
    layout->addWidget(m_states, 1);

    auto *add = new FloatingActionButton(QStringLiteral("add"), tr("Νέος λογαριασμός"), this);
    connect(add, &FloatingActionButton::clicked, this, [this] { showForm(std::nullopt); });

    addRefreshKeys(this, [this] { refresh(); });

    // The watch calls render on every change of the query. The direct call draws whatever the
    // query already holds.
    m_watch = QueryWatch(m_queries.accounts, this, [this] { render(); });
    render();
}

void AccountsScreen::refresh()
{
    // While the list page is showing, the refresh goes through the scroll area; otherwise the
    // query is invalidated directly.
    if (m_states->showsPage())
        m_scroll->refresh();
    else
        m_queries.accounts.invalidate();
}

void AccountsScreen::showForm(std::optional<Account> existing)
{
    AccountForm::show(this, m_repo, m_clock, std::move(existing));
}

void AccountsScreen::render()
{
    // Stops here when showStatus returns false. Past this check data() is dereferenced, so the
    // list is built only after a true result.
    if (!m_states->showStatus())
        return;
    fillList(*m_queries.accounts.data());
    m_states->setCurrentWidget(m_scroll);
}

void AccountsScreen::clearList()
{
    // The total tile stays; every other item is rebuilt from the new list.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        // m_total is only taken out of the layout, not deleted, because fillList adds it back.
        // Spacing and stretch items have no widget and go with their layout item.
        if (item->widget() && item->widget() != m_total)
            delete item->widget();
        delete item;
    }
}

void AccountsScreen::fillList(const QList<Account> &accounts)
{
    // The focused tile's id is saved before clearList deletes the tiles. hasFocus() checks that
    // the tile holds focus now and is not just the last focus widget.
    const QWidget *focused = focusWidget();
    const auto *focusedTile = qobject_cast<const AccountTile *>(focused);
    const QString focusedId = focusedTile && focusedTile->hasFocus() ? focusedTile->accountId() : QString();
    clearList();

    const qint64 total = activeTotal(accounts);
    m_total->setValue(money(total));
    m_total->setValueColor(totalColor(total));
    m_list->addWidget(m_total);

    QList<AccountTile *> tiles;
    const auto addTile = [this, &tiles](const Account &account) {
        auto *tile = new AccountTile(account);
        // The lambda keeps its own copy of the account, so the form opens on the values this row
        // was built from.
        connect(tile, &AccountTile::activated, this, [this, account] { showForm(account); });
        m_list->addWidget(tile);
        tiles.append(tile);
    };
    // Active accounts come first, in the query's order. The archived heading and tiles follow only
    // when at least one account is archived.
    for (const Account &account : accounts) {
        if (!account.archived)
            addTile(account);
    }
    const bool anyArchived
        = std::any_of(accounts.begin(), accounts.end(), [](const Account &account) { return account.archived; });
    if (anyArchived) {
        m_list->addWidget(new SectionTitle(tr("Αρχειοθετημένοι")));
        for (const Account &account : accounts) {
            if (account.archived)
                addTile(account);
        }
    }
    QLabel *explanation
        = mutedLabel(tr("Το υπόλοιπο = αρχικό υπόλοιπο + έσοδα ± μεταφορές − έξοδα − χρεώσεις συνδρομών, για κινήσεις "
                        "μετά την ημερομηνία του αρχικού υπολοίπου και μέχρι σήμερα."),
                     TextStyle::bodySmall);
    explanation->setWordWrap(true);
    m_list->addWidget(explanation);
    m_list->addSpacing(kEndSpace);
    m_list->addStretch(1);

    // A refresh rebuilds the rows; the keyboard stays on the account it was on.
    for (AccountTile *tile : tiles) {
        // An empty id means no tile had focus, so focus is not moved. If a tile has the saved id
        // after the rebuild, focus goes back to it.
        if (!focusedId.isEmpty() && tile->accountId() == focusedId)
            tile->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace mirvo
