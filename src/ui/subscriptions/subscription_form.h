#pragma once

#include "data/models.h"
#include "platform/query.h"
#include "subscription_body.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace mirvo {

class AmountField;
class Button;
class Clock;
class DataQueries;
class DateField;
class DropdownField;
class FormAction;
class Repo;
class TextField;

// Adds a subscription, or edits, cancels by date or deletes an existing one. It sends the
// whole record and closes its sheet once the server accepts it; a refusal keeps every input.
// A value the choices cannot show (an archived category, an interval of five months) stays
// as it was unless the user picks another.
class SubscriptionForm : public QWidget {
    Q_OBJECT

public:
    SubscriptionForm(DataQueries &queries, Repo &repo, Clock &clock, std::optional<Subscription> existing,
                     QWidget *parent = nullptr);

    TextField *nameField() const { return m_name; }
    AmountField *amountField() const { return m_amount; }
    DropdownField *intervalField() const { return m_interval; }
    DateField *firstChargeField() const { return m_first; }
    DropdownField *accountField() const { return m_account; }
    DropdownField *categoryField() const { return m_category; }
    DateField *cancelledField() const { return m_cancelled; }
    TextField *notesField() const { return m_notes; }
    Button *saveButton() const { return m_saveButton; }
    Button *deleteButton() const { return m_deleteButton; }

    // What a save would send now.
    SubscriptionFields fields() const;
    void save();
    // Asks whether the booked charges go too, then deletes.
    QCoro::Task<> remove();

private:
    bool validate();
    void refreshChoices();
    void refreshAccounts();
    void refreshCategories();

    DataQueries &m_queries;
    Repo &m_repo;
    std::optional<Subscription> m_existing;
    qint64 m_intervalMonths;
    std::optional<QString> m_accountId;
    std::optional<QString> m_categoryId;

    TextField *m_name;
    AmountField *m_amount;
    DropdownField *m_interval;
    DateField *m_first;
    DropdownField *m_account;
    DropdownField *m_category;
    DateField *m_cancelled = nullptr;
    TextField *m_notes;
    Button *m_saveButton = nullptr;
    Button *m_deleteButton = nullptr;
    FormAction *m_saving;
    FormAction *m_deleting;
    QueryWatch m_accountsWatch;
    QueryWatch m_categoriesWatch;
};

} // namespace mirvo
