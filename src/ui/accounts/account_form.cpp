/*
 * Builds the account form on top of RecordForm, which calls back into this class. validateFields
 * checks the opening amount, and addFields writes the kind, the opening balance in cents and the
 * balance date into the JSON body. send hands that body to Repo, and remove hands it the account's
 * id. An existing account prefills every field; a new one starts as a bank account with a balance
 * of 0 and today's date.
 */
#include "account_form.h"

#include "core/format.h"
#include "data/repo.h"
#include "kit/dropdown_field.h"
#include "kit/muted_label.h"
#include "platform/clock.h"
#include "ui/elements/date_field.h"
#include "ui/elements/record_look.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Reads the name before the constructor moves the account into m_existing. The base class is
// initialised first, so it still sees the caller's copy.
std::optional<QString> nameOf(const std::optional<Account> &account)
{
    return account ? std::optional(account->name) : std::nullopt;
}

std::optional<bool> archivedOf(const std::optional<Account> &account)
{
    return account ? std::optional(account->archived) : std::nullopt;
}

RecordForm::Texts accountTexts()
{
    return {
        QObject::tr("Κρύβεται από τις επιλογές, κρατάει το ιστορικό"),
        QObject::tr("Διαγραφή λογαριασμού;"),
        QObject::tr("Οι κινήσεις του μένουν αλλά χωρίς λογαριασμό. Προτίμησε την αρχειοθέτηση."),
    };
}

QList<DropdownField::Item> kindItems()
{
    QList<DropdownField::Item> items;
    // The value is position(kind). addFields casts it straight back to AccountKind, and the
    // constructor uses it as the dropdown index. It must therefore equal both the kind's place in
    // kAccountKinds and the kind's numeric enum value.
    for (const AccountKind kind : kAccountKinds)
        items.append({label(kind), QVariant::fromValue(position(kind)), iconFor(wireName(kind)), {}});
    return items;
}

} // namespace

// m_date's initialiser can read m_existing because members are initialised in declaration order,
// and m_existing is declared before m_date.
AccountForm::AccountForm(Repo &repo, const Clock &clock, std::optional<Account> existing, QWidget *parent)
    : RecordForm(nameOf(existing), archivedOf(existing), accountTexts(), parent)
    , m_repo(repo)
    , m_existing(std::move(existing))
    , m_kind(new DropdownField(tr("Τύπος")))
    , m_opening(new TextField(tr("Αρχικό υπόλοιπο (€)")))
    , m_date(new DateField(tr("Ημερομηνία υπολοίπου"),
                           m_existing ? m_existing->openingBalanceDate : isoOf(clock.today()), false, clock))
{
    m_kind->setItems(kindItems());
    m_kind->setCurrentIndex(position(m_existing ? m_existing->kind : AccountKind::bank));
    fields()->addWidget(m_kind);

    // No filter: a minus sign is allowed, and a text that is not an amount is refused on save.
    m_opening->setPrefix(QStringLiteral("€ "));
    m_opening->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // centsToInput turns the stored cents back into editable text.
    m_opening->setText(m_existing ? centsToInput(m_existing->openingBalanceCents) : QStringLiteral("0"));
    fields()->addWidget(m_opening);

    fields()->addWidget(m_date);
    QLabel *hint = mutedLabel(tr("Γράψε το υπόλοιπο όπως το βλέπεις στην τράπεζα/πορτοφόλι σήμερα. Μετράνε μόνο οι "
                                 "κινήσεις μετά από αυτή την ημερομηνία. Αν χάσεις τον λογαριασμό, απλά ξαναβάλε "
                                 "υπόλοιπο με νέα ημερομηνία."),
                              TextStyle::bodySmall);
    hint->setWordWrap(true);
    fields()->addWidget(hint);
}

QCoro::Task<> AccountForm::show(QWidget *context, Repo &repo, const Clock &clock, std::optional<Account> existing)
{
    const QString title = existing ? existing->name : tr("Νέος λογαριασμός");
    auto *form = new AccountForm(repo, clock, std::move(existing));
    auto showing = showFormSheet(context, title, form);
    co_await showing;
}

bool AccountForm::validateFields()
{
    const bool ok = parseCents(m_opening->text()).has_value();
    // Clears the error text once the amount parses, so an earlier error does not stay on screen.
    m_opening->setErrorText(ok ? QString() : tr("Βάλε ποσό (μπορεί και 0)"));
    return ok;
}

void AccountForm::addFields(Json &body) const
{
    const auto kind = static_cast<AccountKind>(m_kind->currentValue().toInt());
    body["kind"] = wireName(kind).toStdString();
    body["openingBalanceCents"] = parseCents(m_opening->text()).value_or(0);
    body["openingBalanceDate"] = m_date->dateText().toStdString();
}

QCoro::Task<> AccountForm::send(Json body)
{
    // A new account passes no id; an existing one passes its own id.
    return m_repo.saveMoneyAccount(std::move(body), m_existing ? std::optional(m_existing->id) : std::nullopt);
}

QCoro::Task<> AccountForm::remove()
{
    // Reads m_existing->id, so it requires a form opened on an existing account.
    return m_repo.deleteMoneyAccount(m_existing->id);
}

} // namespace mirvo
