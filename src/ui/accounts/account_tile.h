#pragma once

#include "data/models.h"
#include "ui/elements/record_row.h"

namespace mirvo {

class MoneyText;

// One money account of the list: the kind's icon, the name (dimmed when archived), the kind
// with the opening balance and its date, and the balance the server reports, in the error
// colour below zero.
class AccountTile : public RecordRow {
    Q_OBJECT

public:
    explicit AccountTile(const Account &account, QWidget *parent = nullptr);

    const QString &accountId() const { return m_accountId; }
    MoneyText *balance() const { return m_balance; }

private:
    QString m_accountId;
    MoneyText *m_balance;
};

} // namespace mirvo
