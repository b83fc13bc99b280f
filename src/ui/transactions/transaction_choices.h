#pragma once

#include "data/models.h"

#include <QList>

#include <optional>

namespace mirvo {

// The accounts a transaction may use, in the server's order: the active ones, and an archived
// one only when the transaction already holds it (as source or destination), so that an edited
// transaction still shows its own account.
QList<Account> accountChoices(const QList<Account> &accounts, const std::optional<QString> &accountId,
                              const std::optional<QString> &toAccountId);

// The active categories that fit a type, in the server's order: for an income every kind but
// "expense", otherwise (a transfer has no category) the expense categories. An archived
// category is never offered, not even the transaction's own.
QList<Category> categoryChoices(const QList<Category> &categories, TxType type);

} // namespace mirvo
