#pragma once

// The records the server sends, read once from their JSON with the record reader and never
// written back. Each model's fromJson throws MalformedRecord for a record it cannot read,
// which a cached query reports at once, and DateTimeFormatError for an instant that does
// not parse, which it retries.

#include "core/record_reader.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <type_traits>

namespace mirvo {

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

struct Account {
    QString id;
    QString name;
    AccountKind kind = AccountKind::other;
    qint64 openingBalanceCents = 0;
    QString openingBalanceDate;
    qint64 balanceCents = 0;
    bool archived = false;

    static Account fromJson(JsonValue json);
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

    static Category fromJson(JsonValue json);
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

    static Transaction fromJson(JsonValue json);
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

    static Subscription fromJson(JsonValue json);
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

    static Kpis fromJson(JsonValue json);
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

    static MonthSummary fromJson(JsonValue json);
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

    static CategorySummary fromJson(JsonValue json);
    friend bool operator==(const CategorySummary &, const CategorySummary &) = default;
};

struct AccountBalance {
    QString name;
    // The wire name of an AccountKind, kept as the server sent it.
    QString kind;
    qint64 balanceCents = 0;

    static AccountBalance fromJson(JsonValue json);
    friend bool operator==(const AccountBalance &, const AccountBalance &) = default;
};

struct UpcomingCharge {
    QString name;
    qint64 amountCents = 0;
    QString date;

    static UpcomingCharge fromJson(JsonValue json);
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

    static Summary fromJson(JsonValue json);
    friend bool operator==(const Summary &, const Summary &) = default;
};

struct AuditEntry {
    QString event;
    QDateTime createdAt; // local time
    std::optional<QString> ip;

    static AuditEntry fromJson(JsonValue json);
    friend bool operator==(const AuditEntry &, const AuditEntry &) = default;
};

struct SessionInfo {
    QString id;
    QDateTime lastSeenAt; // local time
    std::optional<QString> ip;
    std::optional<QString> deviceName;
    bool current = false;

    static SessionInfo fromJson(JsonValue json);
    friend bool operator==(const SessionInfo &, const SessionInfo &) = default;
};

}
