/*
 * Builds a column of fields for one transaction and keeps the type and the chosen account and
 * category ids as its own state, seeded from the existing transaction when there is one. The
 * account, destination and category dropdowns are rebuilt from the accounts and categories queries
 * whenever those change, and whenever the type or the source account changes; each rebuild then
 * reselects the held ids. A save sends a body built from fields() through the saving FormAction. A
 * delete first asks for confirmation and runs through the deleting FormAction. Either one closes
 * the sheet from its done callback.
 */
#include "transaction_form.h"

#include "core/format.h"
#include "data/queries.h"
#include "expense_kind_picker.h"
#include "kit/button.h"
#include "kit/dropdown_field.h"
#include "kit/muted_label.h"
#include "kit/segmented_button.h"
#include "kit/text_field.h"
#include "platform/clock.h"
#include "transaction_choices.h"
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/elements/form_action.h"
#include "ui/elements/form_buttons.h"
#include "ui/elements/messages.h"
#include "ui/elements/record_look.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kDescriptionLimit = 200;
constexpr int kNotesLimit = 2000;

// An absent id becomes an invalid QVariant, which idOf turns back into nullopt; this is how "no
// selection" passes through the dropdowns.
QVariant valueOf(const std::optional<QString> &id)
{
    return id ? QVariant(*id) : QVariant();
}

std::optional<QString> idOf(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QString accountLabel(TxType type)
{
    switch (type) {
    case TxType::income:
        return QObject::tr("Σε λογαριασμό");
    case TxType::transfer:
        return QObject::tr("Από λογαριασμό");
    case TxType::expense:
        break;
    }
    return QObject::tr("Λογαριασμός");
}

QList<DropdownField::Item> accountItems(const QList<Account> &accounts)
{
    QList<DropdownField::Item> items;
    for (const Account &account : accounts)
        items.append({account.name, account.id, {}, {}});
    return items;
}

} // namespace

void showTransactionForm(QWidget *context, DataQueries &queries, Repo &repo, const Clock &clock, TxType type,
                         std::optional<Transaction> existing)
{
    // The title depends only on whether existing is set. For an existing transaction the type
    // passed in goes unused, because the constructor takes the type from the transaction.
    const QString title = existing ? QObject::tr("Επεξεργασία") : QObject::tr("Νέα κίνηση");
    auto *form = new TransactionForm(queries, repo, clock, type, std::move(existing));
    // The sheet owns the form and closes by itself; nothing waits for it.
    showFormSheet(context, title, form);
}

// The initialisers read m_existing and m_type, which the header declares before the ids and
// widgets that use them. A new transaction's date starts at today's date from the clock, and a
// missing expense kind starts as one_off.
TransactionForm::TransactionForm(DataQueries &queries, Repo &repo, const Clock &clock, TxType initialType,
                                 std::optional<Transaction> existing, QWidget *parent)
    : QWidget(parent)
    , m_queries(queries)
    , m_repo(repo)
    , m_existing(std::move(existing))
    , m_type(m_existing ? m_existing->type : initialType)
    , m_accountId(m_existing ? m_existing->accountId : std::nullopt)
    , m_toAccountId(m_existing ? m_existing->toAccountId : std::nullopt)
    , m_categoryId(m_existing ? m_existing->categoryId : std::nullopt)
    , m_amount(new AmountField(tr("Ποσό (€)"), !m_existing))
    , m_date(new DateField(tr("Ημερομηνία"), m_existing ? m_existing->date : todayIso(clock), false, clock))
    , m_account(new DropdownField(accountLabel(m_type)))
    , m_destination(new DropdownField(tr("Σε λογαριασμό")))
    , m_category(new DropdownField(tr("Κατηγορία")))
    , m_kind(new ExpenseKindPicker(m_existing ? m_existing->expenseKind.value_or(ExpenseKind::one_off)
                                              : ExpenseKind::one_off))
    , m_description(new TextField(tr("Περιγραφή")))
    , m_notes(new TextField(tr("Σημειώσεις")))
    , m_saving(new FormAction(this))
    , m_deleting(new FormAction(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // A subscription charge shows a note in place of the type choice, so its type cannot be
    // changed here.
    if (isSubscriptionCharge()) {
        m_subscriptionNote
            = mutedLabel(tr("Χρέωση συνδρομής. Άλλαξε ποσό/ημερομηνία αν χρειάζεται."), TextStyle::bodySmall);
        m_subscriptionNote->setWordWrap(true);
        layout->addWidget(m_subscriptionNote);
    } else {
        m_typeChoice = new SegmentedButton;
        for (const TxType type : kTxTypes)
            m_typeChoice->addSegment(label(type));
        // Segments are added in kTxTypes order, and the chosen index is cast straight back to
        // TxType. Both rely on position() and the enum's values following that same order.
        m_typeChoice->setCurrentIndex(position(m_type));
        m_typeChoice->setAccessibleName(tr("Είδος κίνησης"));
        connect(m_typeChoice, &SegmentedButton::currentChanged, this,
                [this](int index) { setType(static_cast<TxType>(index)); });
        layout->addWidget(m_typeChoice);
    }

    if (m_existing)
        m_amount->setText(centsToInput(m_existing->amountCents));
    layout->addWidget(m_amount);
    layout->addWidget(m_date);

    // Changing the source rebuilds the destinations so that the new source drops out of them. A
    // held destination equal to the new source stays held, but it shows as no selection.
    connect(m_account, &DropdownField::activatedIndex, this, [this] {
        m_accountId = idOf(m_account->currentValue());
        refreshDestinations();
    });
    layout->addWidget(m_account);
    connect(m_destination, &DropdownField::activatedIndex, this,
            [this] { m_toAccountId = idOf(m_destination->currentValue()); });
    layout->addWidget(m_destination);
    connect(m_category, &DropdownField::activatedIndex, this,
            [this] { m_categoryId = idOf(m_category->currentValue()); });
    layout->addWidget(m_category);
    layout->addWidget(m_kind);

    m_description->setMaxLength(kDescriptionLimit);
    m_notes->setMaxLength(kNotesLimit);
    if (m_existing) {
        m_description->setText(m_existing->description.value_or(QString()));
        m_notes->setText(m_existing->notes.value_or(QString()));
    }
    layout->addWidget(m_description);
    layout->addWidget(m_notes);

    const FormButtons buttons = addFormButtons(layout, m_existing.has_value(), *m_saving);
    m_saveButton = buttons.save;
    m_deleteButton = buttons.remove;
    connect(m_saveButton, &Button::clicked, this, &TransactionForm::save);
    // A delete under way leaves both buttons as they are; only a save makes the form busy.
    if (m_deleteButton)
        connect(m_deleteButton, &Button::clicked, this, [this] { remove(); });

    // The watches run the refreshes again whenever a query's data changes. The direct calls below
    // fill the dropdowns with whatever the queries hold now.
    m_accountsWatch = QueryWatch(m_queries.accounts, this, [this] { refreshAccounts(); });
    m_categoriesWatch = QueryWatch(m_queries.categories, this, [this] { refreshCategories(); });
    showType();
    refreshAccounts();
    refreshCategories();
}

bool TransactionForm::isSubscriptionCharge() const
{
    return m_existing && m_existing->subscriptionId.has_value();
}

bool TransactionForm::isBusy() const
{
    return m_saving->isBusy();
}

void TransactionForm::setType(TxType type)
{
    // Picking the current type again changes nothing and keeps the chosen category. Any real
    // change clears the category.
    if (type == m_type)
        return;
    m_type = type;
    m_categoryId.reset();
    showType();
    refreshCategories();
}

void TransactionForm::showType()
{
    const bool transfer = m_type == TxType::transfer;
    m_account->setLabel(accountLabel(m_type));
    m_destination->setVisible(transfer);
    m_category->setVisible(!transfer);
    // The picker is hidden for a subscription charge, yet fields() still reads its kind, which
    // stays the one the transaction held.
    m_kind->setVisible(m_type == TxType::expense && !isSubscriptionCharge());
}

void TransactionForm::refreshAccounts()
{
    const QList<Account> *accounts = m_queries.accounts.data();
    // With no account data yet, the choices are empty and m_accountId stays unset until a later
    // refresh fills it.
    const QList<Account> choices = accounts ? accountChoices(*accounts, m_accountId, m_toAccountId) : QList<Account>();
    // The first choice stands in for a missing account: a new transaction, or one whose
    // account was deleted, is saved there unless the user picks another.
    if (!m_accountId && !choices.isEmpty())
        m_accountId = choices.first().id;
    m_account->setItems(accountItems(choices));
    m_account->setCurrentValue(valueOf(m_accountId));
    refreshDestinations();
}

void TransactionForm::refreshDestinations()
{
    const QList<Account> *accounts = m_queries.accounts.data();
    // Destinations are the same choices minus the current source, so the source is never offered
    // as its own destination. With no source held, the comparison never matches and nothing is
    // removed.
    QList<Account> choices = accounts ? accountChoices(*accounts, m_accountId, m_toAccountId) : QList<Account>();
    choices.removeIf([this](const Account &account) { return account.id == m_accountId; });
    m_destination->setItems(accountItems(choices));
    m_destination->setCurrentValue(valueOf(m_toAccountId));
}

void TransactionForm::refreshCategories()
{
    const QList<Category> *categories = m_queries.categories.data();
    QList<DropdownField::Item> items;
    if (categories) {
        for (const Category &category : categoryChoices(*categories, m_type))
            items.append({category.name, category.id, iconFor(category.icon), colorOf(category.color)});
    }
    m_category->setItems(items);
    m_category->setCurrentValue(valueOf(m_categoryId));
}

TransactionFields TransactionForm::fields() const
{
    TransactionFields fields;
    fields.type = m_type;
    fields.date = m_date->dateText();
    // An amount that does not parse becomes 0 here; save calls fields() only after validate() has
    // passed.
    fields.amountCents = m_amount->cents().value_or(0);
    fields.accountId = m_accountId;
    fields.toAccountId = m_toAccountId;
    fields.categoryId = m_categoryId;
    fields.expenseKind = m_kind->kind();
    fields.description = m_description->text();
    fields.notes = m_notes->text();
    return fields;
}

void TransactionForm::save()
{
    // The checks run in order, and the first failure stops the save: busy, then amount, then
    // source account, then destination for a transfer.
    if (m_saving->isBusy() || !m_amount->validate())
        return;
    if (!m_accountId) {
        showInfo(this, tr("Διάλεξε λογαριασμό"));
        return;
    }
    if (m_type == TxType::transfer && !m_toAccountId) {
        showInfo(this, tr("Διάλεξε λογαριασμό προορισμού"));
        return;
    }
    // The body is built once, before the request, and the lambda captures it by value, so later
    // edits in the form do not change what is sent.
    const Json body = transactionBody(fields());
    const std::optional<QString> id = m_existing ? std::optional(m_existing->id) : std::nullopt;
    m_saving->run([this, body, id] { return m_repo.saveTransaction(body, id); }, [this] { closeFormSheet(this); });
}

QCoro::Task<> TransactionForm::remove()
{
    // Refused for a new transaction, and while either a save or a delete is already running.
    if (!m_existing || m_saving->isBusy() || m_deleting->isBusy())
        co_return;
    // The QPointer notices if the form is destroyed while the confirmation is open; after the
    // await, this is used only when the pointer is still set.
    QPointer<TransactionForm> self = this;
    // Named before it is awaited: GCC 12 mishandles temporaries in a co_await expression.
    auto asking = confirm(this, tr("Διαγραφή κίνησης;"), tr("Δεν αναιρείται."), tr("Διαγραφή"), true);
    const bool confirmed = co_await asking;
    if (!self || !confirmed)
        co_return;
    const QString id = m_existing->id;
    auto request = [this, id] { return m_repo.deleteTransaction(id); };
    auto done = [this] { closeFormSheet(this); };
    co_await m_deleting->run(request, done);
}

} // namespace mirvo
