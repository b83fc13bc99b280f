/*
 * Narrows the server's account and category lists to what the transaction form may offer, keeping
 * their order.
 */
#include "transaction_choices.h"

namespace mirvo {

QList<Account> accountChoices(const QList<Account> &accounts, const std::optional<QString> &accountId,
                              const std::optional<QString> &toAccountId)
{
    QList<Account> choices;
    for (const Account &account : accounts) {
        // Comparing an id with an empty optional is always false, so a new transaction brings back
        // no archived account.
        if (!account.archived || account.id == accountId || account.id == toAccountId)
            choices.append(account);
    }
    return choices;
}

QList<Category> categoryChoices(const QList<Category> &categories, TxType type)
{
    const bool wantsIncome = type == TxType::income;
    QList<Category> choices;
    for (const Category &category : categories) {
        // With wantsIncome true, this keeps the categories that are not expenses; for expense and
        // transfer it keeps only the expense ones.
        if (!category.archived && category.isExpense() != wantsIncome)
            choices.append(category);
    }
    return choices;
}

} // namespace mirvo
