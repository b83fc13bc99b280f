#pragma once

#include "data/queries.h"

#include <QStringList>

#include <memory>

namespace mirvo {

// What deleting a subscription does to the expenses already booked for its charges.
enum class BookedCharges { keep, remove };

// The one place where screens change data on the server. Each operation sends its
// request through the current API client and, only once the server has accepted it,
// drops the cached queries whose data changed. Failures arrive as ApiException.
class Repo {
public:
    Repo(ApiSource api, DataQueries &queries);

    // Create without an id, update with one; the body is the form's field map, sent as is.
    // A money account: a bank account, a card, cash ...
    QCoro::Task<> saveMoneyAccount(Json body, std::optional<QString> id = std::nullopt);
    QCoro::Task<> deleteMoneyAccount(QString id);
    QCoro::Task<> saveCategory(Json body, std::optional<QString> id = std::nullopt);
    QCoro::Task<> deleteCategory(QString id);
    // 0 removes the budget.
    QCoro::Task<> setBudget(QString categoryId, qint64 monthlyCents);
    QCoro::Task<> saveTransaction(Json body, std::optional<QString> id = std::nullopt);
    QCoro::Task<> deleteTransaction(QString id);
    QCoro::Task<> saveSubscription(Json body, std::optional<QString> id = std::nullopt);
    QCoro::Task<> deleteSubscription(QString id, BookedCharges charges);

    QCoro::Task<QString> changePassword(QString currentPassword, QString newPassword, QString code);
    QCoro::Task<QString> changeEmail(QString password, QString newEmail, QString code);
    QCoro::Task<Json> mfaSetup(QString password);
    QCoro::Task<QStringList> mfaEnable(QString code);
    QCoro::Task<> mfaDisable(QString password, QString code);
    QCoro::Task<QStringList> regenerateRecoveryCodes(QString password, QString code);
    QCoro::Task<> revokeSession(QString id);
    QCoro::Task<Json> exportData();
    // Deletes the user's own account on the server with all its data, for good.
    QCoro::Task<> deleteUserAccount(QString password, QString code);

private:
    QCoro::Task<> saveRecord(QString collection, Json body, std::optional<QString> id);
    QCoro::Task<> deleteRecord(QString path, QueryParams query = {});

    ApiSource m_api;
    DataQueries &m_queries;
    // An answer can arrive after the repository is gone (the window closed with a request
    // under way); the queries went with it, so there is nothing left to drop. Each request
    // holds a weak reference to this and checks it after the answer.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

// The transaction body: all nine keys, null where the type has no such field. An expense
// of kind "subscription" is sent as "regular": subscription charges are the server's to book.
struct TransactionFields {
    TxType type = TxType::expense;
    QString date;
    qint64 amountCents = 0;
    std::optional<QString> accountId;
    std::optional<QString> toAccountId;
    std::optional<QString> categoryId;
    std::optional<ExpenseKind> expenseKind;
    QString description;
    QString notes;
};
Json transactionBody(const TransactionFields &fields);

}
