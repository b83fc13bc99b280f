/*
 * Edits a subscription, or creates one when existing is empty. The chosen interval, account and
 * category live in members that dropdown activations update, so fields() reads those members
 * rather than the dropdowns. The account and category lists come from the shared queries and are
 * rebuilt whenever the queries report a change, each time restoring the kept selection. save
 * validates, builds the body with subscriptionBody and saves through m_saving. remove first asks
 * askDeleteCharges, then deletes through m_deleting. Both close the sheet on success.
 */
#include "subscription_form.h"

#include "core/format.h"
#include "data/queries.h"
#include "data/repo.h"
#include "delete_charges_dialog.h"
#include "kit/button.h"
#include "kit/dropdown_field.h"
#include "kit/muted_label.h"
#include "kit/text_field.h"
#include "look/theme.h"
#include "platform/clock.h"
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/elements/form_action.h"
#include "ui/elements/form_buttons.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

struct Frequency {
    qint64 months;
    const char *label;
};

// The frequencies in menu order; the months value is what each dropdown item stores and what the
// body sends.
constexpr Frequency kFrequencies[] = {
    {1, "Μηνιαία"}, {2, "Διμηνιαία"}, {3, "Τριμηνιαία"}, {6, "Εξαμηνιαία"}, {12, "Ετήσια"},
};

QList<DropdownField::Item> frequencyItems()
{
    QList<DropdownField::Item> items;
    for (const Frequency &frequency : kFrequencies)
        items.append({QString::fromUtf8(frequency.label), frequency.months, {}, {}});
    return items;
}

// valueOf and idOf convert between an optional id and a dropdown value; an invalid QVariant means
// no id.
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

} // namespace

SubscriptionForm::SubscriptionForm(DataQueries &queries, Repo &repo, Clock &clock, std::optional<Subscription> existing,
                                   QWidget *parent)
    : QWidget(parent)
    , m_queries(queries)
    , m_repo(repo)
    , m_existing(std::move(existing))
    , m_intervalMonths(m_existing ? m_existing->intervalMonths : 1)
    , m_accountId(m_existing ? m_existing->accountId : std::nullopt)
    , m_categoryId(m_existing ? m_existing->categoryId : std::nullopt)
    , m_name(new TextField(tr("Υπηρεσία")))
    , m_amount(new AmountField(tr("Ποσό ανά χρέωση (€)")))
    , m_interval(new DropdownField(tr("Συχνότητα")))
    , m_first(
          new DateField(tr("1η χρέωση"), m_existing ? m_existing->firstChargeDate : isoOf(clock.today()), false, clock))
    , m_account(new DropdownField(tr("Λογαριασμός χρέωσης")))
    , m_category(new DropdownField(tr("Κατηγορία")))
    , m_notes(new TextField(tr("Σημειώσεις")))
    , m_saving(new FormAction(this))
    , m_deleting(new FormAction(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(m_name);
    layout->addWidget(m_amount);
    m_interval->setItems(frequencyItems());
    m_interval->setCurrentValue(m_intervalMonths);
    connect(m_interval, &DropdownField::activatedIndex, this, [this](int index) {
        // A negative index, meaning no selection, falls back to monthly; otherwise the item's
        // stored months are used, so index 3 gives 6.
        m_intervalMonths = index >= 0 ? m_interval->items().at(index).value.toLongLong() : 1;
    });
    layout->addWidget(m_interval);
    layout->addWidget(m_first);
    connect(m_account, &DropdownField::activatedIndex, this, [this] { m_accountId = idOf(m_account->currentValue()); });
    layout->addWidget(m_account);
    connect(m_category, &DropdownField::activatedIndex, this,
            [this] { m_categoryId = idOf(m_category->currentValue()); });
    layout->addWidget(m_category);

    if (m_existing) {
        m_name->setText(m_existing->name);
        m_amount->setText(centsToInput(m_existing->amountCents));
        m_notes->setText(m_existing->notes.value_or(QString()));
        // Only an existing subscription gets the cancellation field and its hint.
        m_cancelled
            = new DateField(tr("Ημερομηνία ακύρωσης"), m_existing->cancelledAt.value_or(QString()), true, clock);
        layout->addWidget(m_cancelled);
        QLabel *hint = mutedLabel(tr("Βάλε ημερομηνία ακύρωσης αντί να τη σβήσεις: μένει το ιστορικό και "
                                     "σταματούν οι χρεώσεις."),
                                  TextStyle::bodySmall);
        hint->setWordWrap(true);
        layout->addWidget(hint);
    }
    layout->addWidget(m_notes);

    // The buttons depend on whether a subscription exists, so m_deleteButton is checked before it
    // is used.
    const FormButtons buttons = addFormButtons(layout, m_existing.has_value(), *m_saving);
    m_saveButton = buttons.save;
    m_deleteButton = buttons.remove;
    connect(m_saveButton, &Button::clicked, this, &SubscriptionForm::save);
    if (m_deleteButton) {
        connect(m_deleteButton, &Button::clicked, this, [this] { remove(); });
        m_deleting->showProgressOn(m_deleteButton);
        // Saving is held off while a delete runs, both through this and through the busy checks in
        // save.
        m_deleting->disableWhileBusy(m_saveButton);
    }

    // The watches keep the dropdowns current as the queries change; refreshChoices fills them once
    // now, in case the data is already there.
    m_accountsWatch = QueryWatch(m_queries.accounts, this, [this] { refreshAccounts(); });
    m_categoriesWatch = QueryWatch(m_queries.categories, this, [this] { refreshCategories(); });
    refreshChoices();
}

void SubscriptionForm::refreshChoices()
{
    refreshAccounts();
    refreshCategories();
}

void SubscriptionForm::refreshAccounts()
{
    QList<DropdownField::Item> items;
    if (const QList<Account> *accounts = m_queries.accounts.data()) {
        for (const Account &account : *accounts) {
            // An archived account stays offered to the subscription that is charged to it.
            if (!account.archived || account.id == m_accountId)
                items.append({account.name, account.id, {}, {}});
        }
    }
    // A form with no account takes the first offered one. If no accounts are loaded yet, the
    // choice waits for the next refresh.
    if (!m_accountId && !items.isEmpty())
        m_accountId = items.first().value.toString();
    m_account->setItems(items);
    m_account->setCurrentValue(valueOf(m_accountId));
}

void SubscriptionForm::refreshCategories()
{
    QList<DropdownField::Item> items;
    if (const QList<Category> *categories = m_queries.categories.data()) {
        for (const Category &category : *categories) {
            // Only expense categories that are not archived are offered, so a kept category
            // outside that set has no item to select.
            if (category.isExpense() && !category.archived)
                items.append({category.name, category.id, {}, {}});
        }
    }
    m_category->setItems(items);
    m_category->setCurrentValue(valueOf(m_categoryId));
}

SubscriptionFields SubscriptionForm::fields() const
{
    SubscriptionFields fields;
    fields.name = m_name->text();
    // An amount that cents() cannot give becomes 0.
    fields.amountCents = m_amount->cents().value_or(0);
    fields.intervalMonths = m_intervalMonths;
    fields.firstChargeDate = m_first->dateText();
    fields.accountId = m_accountId;
    fields.categoryId = m_categoryId;
    fields.notes = m_notes->text();
    fields.editing = m_existing.has_value();
    // A blank cancellation date leaves cancelledAt empty, which an edit sends as null so the date
    // is cleared.
    if (m_cancelled && !m_cancelled->dateText().isEmpty())
        fields.cancelledAt = m_cancelled->dateText();
    return fields;
}

bool SubscriptionForm::validate()
{
    // Both checks run before the results are combined, so the name error and the amount error
    // appear together.
    const bool named = !m_name->text().trimmed().isEmpty();
    m_name->setErrorText(named ? QString() : tr("Βάλε όνομα"));
    const bool amounted = m_amount->validate();
    return named && amounted;
}

void SubscriptionForm::save()
{
    if (m_saving->isBusy() || m_deleting->isBusy() || !validate())
        return;
    const Json body = subscriptionBody(fields());
    // The existing subscription's id, or none for a new one, is passed to saveSubscription.
    const std::optional<QString> id = m_existing ? std::optional(m_existing->id) : std::nullopt;
    m_saving->run([this, body, id] { return m_repo.saveSubscription(body, id); }, [this] { closeFormSheet(this); });
}

QCoro::Task<> SubscriptionForm::remove()
{
    if (!m_existing || m_saving->isBusy() || m_deleting->isBusy())
        co_return;
    // The wait for the dialog can outlive the form. The QPointer becomes null if the form is
    // destroyed meanwhile, and the coroutine then stops before it touches any member.
    QPointer<SubscriptionForm> self = this;
    const std::optional<bool> deleteCharges = co_await askDeleteCharges(this);
    if (!self || !deleteCharges)
        co_return;
    // Copied out so the request lambda holds the id by value.
    const QString id = m_existing->id;
    const BookedCharges charges = *deleteCharges ? BookedCharges::remove : BookedCharges::keep;
    // Named before the await: GCC 12 mishandles temporaries in a co_await expression.
    auto request = [this, id, charges] { return m_repo.deleteSubscription(id, charges); };
    auto done = [this] { closeFormSheet(this); };
    co_await m_deleting->run(request, done);
}

} // namespace mirvo
