/*
 * Turns screen actions into requests against the /api/v1 endpoints and, for requests that change
 * data, drops the affected cached queries once the awaited call returns without throwing. Record
 * saves and deletes go through saveRecord and deleteRecord, which then call
 * DataQueries::invalidateData, while budgets and sessions drop narrower sets. The account-security
 * calls build small text bodies with helpers kept outside the coroutines and read a message,
 * recovery codes or the whole object out of the answer. Every coroutine that touches queries
 * copies a weak reference to m_alive before awaiting, so a late answer after the repository is
 * destroyed touches nothing.
 */
#include "repo.h"

namespace mirvo {
namespace {

// Sent as the "confirm" field of the account deletion body, beside the password.
const QString kDeleteConfirmation = QStringLiteral("ΔΙΑΓΡΑΦΗ");

// An absent value becomes a default Json, which the transaction body uses as null, so the key is
// still sent.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json();
}

// Builds a body of texts from key/value pairs, outside the coroutines (see
// platform/completion.h).
Json textFields(std::initializer_list<std::pair<const char *, QString>> fields)
{
    // Starting from an explicit object means an empty field list still yields an object rather
    // than null.
    Json body = Json::object();
    // A key given twice keeps the later value.
    for (const auto &[key, value] : fields)
        body[key] = value.toStdString();
    return body;
}

// The same, with `code` added only when one was typed.
Json bodyWithCode(std::initializer_list<std::pair<const char *, QString>> fields, const QString &code)
{
    Json body = textFields(fields);
    // An empty code means none was typed, so the key is left out rather than sent as an empty
    // string.
    if (!code.isEmpty())
        body["code"] = code.toStdString();
    return body;
}

QString messageOf(const Json &answer, const QString &fallback)
{
    // The RecordReader constructor throws MalformedRecord for a non-object answer; an object
    // without a message gives the fallback.
    return RecordReader(answer, "answer").textFormOr("message", fallback);
}

QStringList recoveryCodesOf(const Json &answer)
{
    // Same object check as messageOf; the codes come back in the answer's order.
    return RecordReader(answer, "answer").textList("recoveryCodes");
}

const Json &requireObject(const Json &answer)
{
    // Throws MalformedRecord for anything but an object.
    [[maybe_unused]] const RecordReader object(answer, "answer");
    // Hands back the unchanged answer, so callers only ever receive an object.
    return answer;
}

}

Json transactionBody(const TransactionFields &fields)
{
    // Every call sets all nine keys. For example, a transfer with a category set still sends
    // categoryId null, and an expense sends toAccountId null.
    const bool isTransfer = fields.type == TxType::transfer;
    Json expenseKind;
    // Income and transfers send expenseKind null even if a kind was set; an expense with no kind
    // also sends null.
    if (fields.type == TxType::expense && fields.expenseKind) {
        const ExpenseKind kind
            = *fields.expenseKind == ExpenseKind::subscription ? ExpenseKind::regular : *fields.expenseKind;
        expenseKind = wireName(kind).toStdString();
    }
    Json body = Json::object();
    body["type"] = wireName(fields.type).toStdString();
    body["date"] = fields.date.toStdString();
    body["amountCents"] = fields.amountCents;
    body["accountId"] = optionalText(fields.accountId);
    body["toAccountId"] = isTransfer ? optionalText(fields.toAccountId) : Json();
    body["categoryId"] = isTransfer ? Json() : optionalText(fields.categoryId);
    body["expenseKind"] = expenseKind;
    // Surrounding whitespace is trimmed, so a blank field is sent as an empty string, never null.
    body["description"] = fields.description.trimmed().toStdString();
    body["notes"] = fields.notes.trimmed().toStdString();
    return body;
}

Repo::Repo(ApiSource api, DataQueries &queries)
    : m_api(std::move(api))
    , m_queries(queries)
{
}

QCoro::Task<> Repo::saveRecord(QString collection, Json body, std::optional<QString> id)
{
    // For example, collection "accounts" with id "a7" sends PATCH /api/v1/accounts/a7, and without
    // an id it sends POST /api/v1/accounts.
    const QString path = QStringLiteral("/api/v1/") + collection;
    // Copied into the coroutine frame before the await, because after resuming only this local can
    // tell whether the repository still exists.
    const std::weak_ptr<const bool> alive = m_alive;
    if (id)
        co_await m_api()->patch(path + u'/' + *id, std::move(body));
    else
        co_await m_api()->post(path, std::move(body));
    // An exception from the request skips this line, so a rejected change leaves every cached
    // result in place.
    if (!alive.expired())
        m_queries.invalidateData();
}

QCoro::Task<> Repo::deleteRecord(QString path, QueryParams query)
{
    const std::weak_ptr<const bool> alive = m_alive;
    // No body, only the query parameters; most deletes pass none.
    co_await m_api()->del(path, std::nullopt, std::move(query));
    if (!alive.expired())
        m_queries.invalidateData();
}

QCoro::Task<> Repo::saveMoneyAccount(Json body, std::optional<QString> id)
{
    return saveRecord(QStringLiteral("accounts"), std::move(body), std::move(id));
}

QCoro::Task<> Repo::deleteMoneyAccount(QString id)
{
    return deleteRecord(QStringLiteral("/api/v1/accounts/") + id);
}

QCoro::Task<> Repo::saveCategory(Json body, std::optional<QString> id)
{
    return saveRecord(QStringLiteral("categories"), std::move(body), std::move(id));
}

QCoro::Task<> Repo::deleteCategory(QString id)
{
    return deleteRecord(QStringLiteral("/api/v1/categories/") + id);
}

QCoro::Task<> Repo::setBudget(QString categoryId, qint64 monthlyCents)
{
    Json body = Json::object();
    body["monthlyCents"] = monthlyCents;
    const std::weak_ptr<const bool> alive = m_alive;
    // Budgets use PUT on the category's path whether or not a budget already exists.
    co_await m_api()->put(QStringLiteral("/api/v1/budgets/") + categoryId, std::move(body));
    if (alive.expired())
        co_return;
    // Only budgets and every year's summary are dropped; accounts, transactions and the rest keep
    // their results.
    m_queries.budgets.invalidate();
    m_queries.summary.invalidateAll();
}

QCoro::Task<> Repo::saveTransaction(Json body, std::optional<QString> id)
{
    return saveRecord(QStringLiteral("transactions"), std::move(body), std::move(id));
}

QCoro::Task<> Repo::deleteTransaction(QString id)
{
    return deleteRecord(QStringLiteral("/api/v1/transactions/") + id);
}

QCoro::Task<> Repo::saveSubscription(Json body, std::optional<QString> id)
{
    return saveRecord(QStringLiteral("subscriptions"), std::move(body), std::move(id));
}

QCoro::Task<> Repo::deleteSubscription(QString id, BookedCharges charges)
{
    // For example, BookedCharges::remove sends deleteCharges=1 and keep sends deleteCharges=0.
    const QString deleteCharges = charges == BookedCharges::remove ? QStringLiteral("1") : QStringLiteral("0");
    return deleteRecord(QStringLiteral("/api/v1/subscriptions/") + id,
                        {{QStringLiteral("deleteCharges"), deleteCharges}});
}

QCoro::Task<QString> Repo::changePassword(QString currentPassword, QString newPassword, QString code)
{
    const Json body = bodyWithCode({{"currentPassword", currentPassword}, {"newPassword", newPassword}}, code);
    // Drops no cached query; the answer's message is returned for display, or the fixed text when
    // it has none.
    co_return messageOf(co_await m_api()->post(QStringLiteral("/api/v1/me/password"), body),
                        QStringLiteral("Ο κωδικός άλλαξε."));
}

QCoro::Task<QString> Repo::changeEmail(QString password, QString newEmail, QString code)
{
    const Json body = bodyWithCode({{"password", password}, {"newEmail", newEmail}}, code);
    // The fallback is an empty string, so a caller sees nothing to show when the answer carries no
    // message.
    co_return messageOf(co_await m_api()->post(QStringLiteral("/api/v1/me/email"), body), QString());
}

QCoro::Task<Json> Repo::mfaSetup(QString password)
{
    const Json body = textFields({{"password", password}});
    // The whole setup object goes back to the caller to read.
    co_return requireObject(co_await m_api()->post(QStringLiteral("/api/v1/me/mfa/setup"), body));
}

QCoro::Task<QStringList> Repo::mfaEnable(QString code)
{
    const Json body = textFields({{"code", code}});
    // The codes come from the enabling answer itself.
    co_return recoveryCodesOf(co_await m_api()->post(QStringLiteral("/api/v1/me/mfa/enable"), body));
}

QCoro::Task<> Repo::mfaDisable(QString password, QString code)
{
    const Json body = textFields({{"password", password}, {"code", code}});
    co_await m_api()->post(QStringLiteral("/api/v1/me/mfa/disable"), body);
}

QCoro::Task<QStringList> Repo::regenerateRecoveryCodes(QString password, QString code)
{
    const Json body = textFields({{"password", password}, {"code", code}});
    co_return recoveryCodesOf(co_await m_api()->post(QStringLiteral("/api/v1/me/mfa/recovery-codes"), body));
}

QCoro::Task<> Repo::revokeSession(QString id)
{
    const std::weak_ptr<const bool> alive = m_alive;
    co_await m_api()->del(QStringLiteral("/api/v1/me/sessions/") + id);
    // Only the device list is dropped; the user's records are untouched.
    if (!alive.expired())
        m_queries.sessions.invalidate();
}

QCoro::Task<Json> Repo::exportData()
{
    co_return requireObject(co_await m_api()->get(QStringLiteral("/api/v1/me/export")));
}

QCoro::Task<> Repo::deleteUserAccount(QString password, QString code)
{
    const Json body = bodyWithCode({{"password", password}, {"confirm", kDeleteConfirmation}}, code);
    // DELETE with a body; no query is dropped here.
    co_await m_api()->del(QStringLiteral("/api/v1/me"), body);
}

}
