#pragma once

#include "data/models.h"
#include "ui/elements/record_form.h"

#include <optional>

namespace mirvo {

class Clock;
class DateField;
class DropdownField;
class Repo;

// Creates or edits one money account: name, kind, opening balance (any amount, negative
// included) and the date from which the server counts transactions into the balance.
class AccountForm : public RecordForm {
    Q_OBJECT

public:
    // The clock gives a new account's balance date (today) and outlives the form.
    AccountForm(Repo &repo, const Clock &clock, std::optional<Account> existing = std::nullopt,
                QWidget *parent = nullptr);

    // The form in a sheet titled "Νέος λογαριασμός" or the account's name; completes when the
    // sheet closes.
    static QCoro::Task<> show(QWidget *context, Repo &repo, const Clock &clock, std::optional<Account> existing);

    DropdownField *kindField() const { return m_kind; }
    TextField *openingField() const { return m_opening; }
    DateField *dateField() const { return m_date; }

protected:
    bool validateFields() override;
    void addFields(Json &body) const override;
    QCoro::Task<> send(Json body) override;
    QCoro::Task<> remove() override;

private:
    Repo &m_repo;
    std::optional<Account> m_existing;
    DropdownField *m_kind;
    TextField *m_opening;
    DateField *m_date;
};

} // namespace mirvo
