#pragma once

// The records the server sends, read once from their JSON and never written back.
// Each model's fromJson throws MalformedRecord for a record it cannot read, which a
// cached query reports at once, and DateTimeFormatError (core/format.h) for an instant
// that does not parse, which it retries.

#include "core/format.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace mirvo {

// A record that cannot be read: a required text missing or of another type, a nested
// value that is not an object or a list of objects, a transaction type we do not know.
// Not retryable: asking again returns the same record.
class MalformedRecord : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Enumerators carry their wire names; they are declared in the order forms offer them.
enum class AccountKind { bank, cash, card, ewallet, other };
enum class TxType { expense, income, transfer };
enum class ExpenseKind { unplanned, one_off, regular, subscription };

inline constexpr std::array kAccountKinds{AccountKind::bank, AccountKind::cash, AccountKind::card, AccountKind::ewallet,
                                          AccountKind::other};
inline constexpr std::array kTxTypes{TxType::expense, TxType::income, TxType::transfer};
inline constexpr std::array kExpenseKinds{ExpenseKind::unplanned, ExpenseKind::one_off, ExpenseKind::regular,
                                          ExpenseKind::subscription};

// Position of a value in its enumeration's order.
template<typename Enum>
requires std::is_enum_v<Enum>
constexpr int position(Enum value)
{
    return static_cast<int>(value);
}

QString wireName(AccountKind kind);
QString wireName(TxType type);
QString wireName(ExpenseKind kind);

QString label(AccountKind kind);
QString label(TxType type);
// Where the kind is chosen ("Τακτικό / Πάγιο") ...
QString longLabel(ExpenseKind kind);
// ... and where it is listed ("Πάγιο").
QString shortLabel(ExpenseKind kind);

// Integer of any JSON value: integers unchanged, reals rounded half away from zero,
// decimal-integer texts parsed, everything else (null and absent included) 0.
qint64 readInt(const nlohmann::ordered_json &value);
// Optional text of any JSON value: none for null (and absent), otherwise its text form.
std::optional<QString> readStr(const nlohmann::ordered_json &value);

[[noreturn]] void throwMalformed(const std::string &what);

// A JSON list of records, read in the server's order; one unreadable element fails it all.
template<typename Model>
QList<Model> modelsFromJson(const nlohmann::ordered_json &list)
{
    if (!list.is_array())
        throwMalformed("expected a list of records");
    QList<Model> models;
    models.reserve(static_cast<qsizetype>(list.size()));
    for (const auto &element : list)
        models.append(Model::fromJson(element));
    return models;
}

struct Account {
    QString id;
    QString name;
    AccountKind kind = AccountKind::other;
    qint64 openingBalanceCents = 0;
    QString openingBalanceDate;
    qint64 balanceCents = 0;
    bool archived = false;

    static Account fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const Account &, const Account &) = default;
};

struct Category {
    QString id;
    QString name;
    QString kind;
    QString icon;
    QString color;
    bool archived = false;

    bool isExpense() const;

    static Category fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const Category &, const Category &) = default;
};

struct Transaction {
    QString id;
    TxType type = TxType::expense;
    QString date;
    qint64 amountCents = 0;
    std::optional<QString> accountId;
    std::optional<QString> toAccountId;
    std::optional<QString> categoryId;
    std::optional<ExpenseKind> expenseKind;
    std::optional<QString> subscriptionId;
    std::optional<QString> description;
    std::optional<QString> notes;

    static Transaction fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const Transaction &, const Transaction &) = default;
};

struct Subscription {
    QString id;
    QString name;
    qint64 amountCents = 0;
    qint64 intervalMonths = 0;
    QString firstChargeDate;
    std::optional<QString> nextChargeDate;
    std::optional<QString> cancelledAt;
    std::optional<QString> accountId;
    std::optional<QString> categoryId;
    std::optional<QString> notes;
    bool active = false;
    qint64 monthlyCents = 0;
    std::optional<qint64> daysUntilNext;

    QString intervalLabel() const;

    static Subscription fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const Subscription &, const Subscription &) = default;
};

struct Kpis {
    qint64 totalBalanceCents = 0;
    qint64 yearExpensesCents = 0;
    qint64 avgMonthlyExpensesCents = 0;
    qint64 thisMonthExpensesCents = 0;
    qint64 thisMonthIncomeCents = 0;
    qint64 subscriptionsMonthlyCents = 0;
    qint64 subscriptionsYearlyCents = 0;
    qint64 upcoming30Cents = 0;
    qint64 upcoming30Count = 0;

    static Kpis fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const Kpis &, const Kpis &) = default;
};

// One month of the summary's year; every figure but `month` in cents.
struct MonthSummary {
    qint64 month = 0;
    qint64 unplanned = 0;
    qint64 oneOff = 0;
    qint64 regular = 0;
    qint64 subscription = 0;
    qint64 expenses = 0;
    qint64 income = 0;
    qint64 net = 0;

    static MonthSummary fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const MonthSummary &, const MonthSummary &) = default;
};

struct CategorySummary {
    QString name;
    QString kind;
    QString icon;
    QString color;
    qint64 yearCents = 0;
    qint64 monthCents = 0;
    qint64 budgetCents = 0;

    static CategorySummary fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const CategorySummary &, const CategorySummary &) = default;
};

struct AccountBalance {
    QString name;
    // The wire name of an AccountKind, kept as the server sent it.
    QString kind;
    qint64 balanceCents = 0;

    static AccountBalance fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const AccountBalance &, const AccountBalance &) = default;
};

struct UpcomingCharge {
    QString name;
    qint64 amountCents = 0;
    QString date;

    static UpcomingCharge fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const UpcomingCharge &, const UpcomingCharge &) = default;
};

struct Summary {
    qint64 year = 0;
    QString today;
    Kpis kpis;
    QList<MonthSummary> months;
    QList<CategorySummary> categories;
    QList<AccountBalance> accounts;
    QList<UpcomingCharge> upcoming;

    static Summary fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const Summary &, const Summary &) = default;
};

struct AuditEntry {
    QString event;
    QDateTime createdAt; // local time
    std::optional<QString> ip;

    static AuditEntry fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const AuditEntry &, const AuditEntry &) = default;
};

struct SessionInfo {
    QString id;
    QDateTime lastSeenAt; // local time
    std::optional<QString> ip;
    std::optional<QString> deviceName;
    bool current = false;

    static SessionInfo fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const SessionInfo &, const SessionInfo &) = default;
};

}
