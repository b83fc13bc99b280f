#pragma once

#include "data/models.h"
#include "data/repo.h"
#include "platform/query.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace mirvo {

class AmountField;
class Button;
class Clock;
class DataQueries;
class DateField;
class DropdownField;
class ExpenseKindPicker;
class FormAction;
class SegmentedButton;
class TextField;

// Opens the transaction form in a form sheet over context: a new transaction of the given type
// ("Νέα κίνηση"), or the existing one for editing ("Επεξεργασία"), whatever type is given.
// Returns at once; the sheet closes by itself after a save or delete the server accepted, and
// the repository's invalidation then refreshes every screen, so callers do nothing afterwards.
// The services outlive the sheet (they are the container's).
void showTransactionForm(QWidget *context, DataQueries &queries, Repo &repo, const Clock &clock,
                         TxType type = TxType::expense, std::optional<Transaction> existing = std::nullopt);

// Creates, edits or deletes one expense, income or transfer. A charge the server booked for a
// subscription keeps its type and kind; everything else in it can be corrected. A held
// account or category that the choices cannot show (archived, deleted, of the other kind)
// shows as no selection and is still what a save sends.
class TransactionForm : public QWidget {
    Q_OBJECT

public:
    TransactionForm(DataQueries &queries, Repo &repo, const Clock &clock, TxType initialType,
                    std::optional<Transaction> existing, QWidget *parent = nullptr);

    // Null for a subscription charge, whose type cannot change.
    SegmentedButton *typeChoice() const { return m_typeChoice; }
    // Null unless the transaction is a subscription charge.
    QLabel *subscriptionNote() const { return m_subscriptionNote; }
    AmountField *amountField() const { return m_amount; }
    DateField *dateField() const { return m_date; }
    DropdownField *accountField() const { return m_account; }
    DropdownField *destinationField() const { return m_destination; }
    DropdownField *categoryField() const { return m_category; }
    ExpenseKindPicker *kindPicker() const { return m_kind; }
    TextField *descriptionField() const { return m_description; }
    TextField *notesField() const { return m_notes; }
    Button *saveButton() const { return m_saveButton; }
    // Null for a new transaction.
    Button *deleteButton() const { return m_deleteButton; }

    TxType type() const { return m_type; }
    bool isBusy() const;
    // What a save would send now, checks aside.
    TransactionFields fields() const;

    void save();
    // Asks first; a refusal keeps the sheet open.
    QCoro::Task<> remove();

private:
    bool isSubscriptionCharge() const;
    void setType(TxType type);
    void showType();
    void refreshAccounts();
    void refreshDestinations();
    void refreshCategories();

    DataQueries &m_queries;
    Repo &m_repo;
    std::optional<Transaction> m_existing;
    TxType m_type;
    std::optional<QString> m_accountId;
    std::optional<QString> m_toAccountId;
    std::optional<QString> m_categoryId;

    SegmentedButton *m_typeChoice = nullptr;
    QLabel *m_subscriptionNote = nullptr;
    AmountField *m_amount;
    DateField *m_date;
    DropdownField *m_account;
    DropdownField *m_destination;
    DropdownField *m_category;
    ExpenseKindPicker *m_kind;
    TextField *m_description;
    TextField *m_notes;
    Button *m_saveButton = nullptr;
    Button *m_deleteButton = nullptr;
    FormAction *m_saving;
    FormAction *m_deleting;
    QueryWatch m_accountsWatch;
    QueryWatch m_categoriesWatch;
};

} // namespace mirvo
