/*
 * Turns the server's JSON records into plain structs with RecordReader, and maps the three
 * enumerations to and from their wire names and Greek labels. The wire and label tables are
 * indexed by an enumerator's position, so each table must list its entries in the enumeration's
 * declaration order; the static_asserts check only their lengths. Unknown enum text has a rule per
 * field: an account kind falls back to other, while a transaction type fails the record.
 */
#include "models.h"

#include <span>

namespace mirvo {

namespace {

// The wire names the server sends and expects, in enumeration order.
constexpr std::array<const char *, 5> kAccountKindWire{"bank", "cash", "card", "ewallet", "other"};
constexpr std::array<const char *, 3> kTxTypeWire{"expense", "income", "transfer"};
constexpr std::array<const char *, 4> kExpenseKindWire{"unplanned", "one_off", "regular", "subscription"};

// Greek display labels, in the same order as the wire names.
constexpr std::array<const char *, 5> kAccountKindLabels{"Τράπεζα", "Μετρητά", "Κάρτα", "E-wallet", "Άλλο"};
constexpr std::array<const char *, 3> kTxTypeLabels{"Έξοδο", "Έσοδο", "Μεταφορά"};
constexpr std::array<const char *, 4> kExpenseKindLongLabels{"Μη προγραμματισμένο", "Ανεξάρτητο / Εφάπαξ",
                                                             "Τακτικό / Πάγιο", "Συνδρομή"};
constexpr std::array<const char *, 4> kExpenseKindShortLabels{"Μη προγρ.", "Εφάπαξ", "Πάγιο", "Συνδρομή"};

// A table with a missing or extra entry stops the build here, instead of shifting every later
// lookup.
static_assert(kAccountKindWire.size() == kAccountKinds.size() && kAccountKindLabels.size() == kAccountKinds.size());
static_assert(kTxTypeWire.size() == kTxTypes.size() && kTxTypeLabels.size() == kTxTypes.size());
static_assert(kExpenseKindWire.size() == kExpenseKinds.size() && kExpenseKindLongLabels.size() == kExpenseKinds.size()
              && kExpenseKindShortLabels.size() == kExpenseKinds.size());

constexpr const char *kDefaultCategoryKind = "expense";
constexpr const char *kDefaultIcon = "tag";
constexpr const char *kDefaultColor = "#6b7280";
// Resolves to "other", the wire name at AccountKind::other's position, so it follows the table.
constexpr const char *kDefaultAccountKind = kAccountKindWire[position(AccountKind::other)];

// Picks the table entry at the given position and decodes it as UTF-8, which the Greek labels
// need.
QString entryOf(std::span<const char *const> table, int index)
{
    return QString::fromUtf8(table[static_cast<std::size_t>(index)]);
}

// The value whose wire name the JSON text equals; none for any other text or type.
template<typename Enum, std::size_t N>
std::optional<Enum> enumOfWire(const std::array<const char *, N> &wireNames, JsonValue value)
{
    // Any non-text value, null or absent included, matches nothing, so each caller chooses its own
    // fallback.
    if (!value.isText())
        return std::nullopt;
    const std::string_view text = value.text();
    // Linear search; the index found is cast straight to the enumeration, which relies on
    // enumerators numbered from 0 in table order.
    for (std::size_t i = 0; i < N; ++i) {
        if (text == wireNames[i])
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

QString wireName(AccountKind kind)
{
    // Yields the text the server uses, e.g. "ewallet" for AccountKind::ewallet at position 3.
    return entryOf(kAccountKindWire, position(kind));
}

QString wireName(TxType type)
{
    return entryOf(kTxTypeWire, position(type));
}

QString wireName(ExpenseKind kind)
{
    return entryOf(kExpenseKindWire, position(kind));
}

QString label(AccountKind kind)
{
    return entryOf(kAccountKindLabels, position(kind));
}

QString label(TxType type)
{
    return entryOf(kTxTypeLabels, position(type));
}

QString longLabel(ExpenseKind kind)
{
    return entryOf(kExpenseKindLongLabels, position(kind));
}

QString shortLabel(ExpenseKind kind)
{
    return entryOf(kExpenseKindShortLabels, position(kind));
}

Account Account::fromJson(JsonValue json)
{
    const RecordReader record(json, "Account");
    // A missing or unknown kind reads as other, and any non-null archivedAt, whatever its type,
    // marks the account archived; designated initialisers must keep the struct's member order.
    return Account{
        .id = record.requiredText("id"),
        .name = record.textOr("name", ""),
        .kind = enumOfWire<AccountKind>(kAccountKindWire, record["kind"]).value_or(AccountKind::other),
        .openingBalanceCents = record.integer("openingBalanceCents"),
        .openingBalanceDate = record.requiredText("openingBalanceDate"),
        .balanceCents = record.integer("balanceCents"),
        .archived = record.presenceFlag("archivedAt"),
    };
}

bool Category::isExpense() const
{
    // True only when kind is exactly "expense", the same text that Category::fromJson and
    // CategorySummary::fromJson use when the kind is absent.
    return kind == QLatin1String(kDefaultCategoryKind);
}

Category Category::fromJson(JsonValue json)
{
    const RecordReader record(json, "Category");
    // An absent or null name, kind, icon or color gets its default, but a non-text value for any
    // of them fails the record.
    return Category{
        .id = record.requiredText("id"),
        .name = record.textOr("name", ""),
        .kind = record.textOr("kind", kDefaultCategoryKind),
        .icon = record.textOr("icon", kDefaultIcon),
        .color = record.textOr("color", kDefaultColor),
        .archived = record.presenceFlag("archivedAt"),
    };
}

Transaction Transaction::fromJson(JsonValue json)
{
    const RecordReader record(json, "Transaction");
    // Unlike an account kind, an unknown or non-text type has no fallback and fails the whole
    // record.
    const auto type = enumOfWire<TxType>(kTxTypeWire, record["type"]);
    if (!type)
        record.fail("type", "matches no transaction type");
    const JsonValue expenseKind = record["expenseKind"];
    // expenseKind is left empty only for null or absent; any other value, an unknown text or even
    // a number, reads as one_off.
    return Transaction{
        .id = record.requiredText("id"),
        .type = *type,
        .date = record.requiredText("date"),
        .amountCents = record.integer("amountCents"),
        .accountId = record.optionalText("accountId"),
        .toAccountId = record.optionalText("toAccountId"),
        .categoryId = record.optionalText("categoryId"),
        .expenseKind = expenseKind.isNull()
            ? std::nullopt
            : std::optional(enumOfWire<ExpenseKind>(kExpenseKindWire, expenseKind).value_or(ExpenseKind::one_off)),
        .subscriptionId = record.optionalText("subscriptionId"),
        .description = record.optionalText("description"),
        .notes = record.optionalText("notes"),
    };
}

QString Subscription::intervalLabel() const
{
    // Named cases for 1, 2, 3, 6 and 12 months; any other count, such as 4, gets the generic "Κάθε
    // 4 μήνες".
    switch (intervalMonths) {
    case 1:
        return QStringLiteral("Μηνιαία");
    case 2:
        return QStringLiteral("Διμηνιαία");
    case 3:
        return QStringLiteral("Τριμηνιαία");
    case 6:
        return QStringLiteral("Εξαμηνιαία");
    case 12:
        return QStringLiteral("Ετήσια");
    default:
        return QStringLiteral("Κάθε %1 μήνες").arg(intervalMonths);
    }
}

Subscription Subscription::fromJson(JsonValue json)
{
    const RecordReader record(json, "Subscription");
    // active is true only for the literal true, so a text "true" or the number 1 reads as false;
    // missing amounts read as 0.
    return Subscription{
        .id = record.requiredText("id"),
        .name = record.textOr("name", ""),
        .amountCents = record.integer("amountCents"),
        .intervalMonths = record.integer("intervalMonths"),
        .firstChargeDate = record.requiredText("firstChargeDate"),
        .nextChargeDate = record.optionalText("nextChargeDate"),
        .cancelledAt = record.optionalText("cancelledAt"),
        .accountId = record.optionalText("accountId"),
        .categoryId = record.optionalText("categoryId"),
        .notes = record.optionalText("notes"),
        .active = record.strictFlag("active"),
        .monthlyCents = record.integer("monthlyCents"),
        .daysUntilNext = record.optionalInteger("daysUntilNext"),
    };
}

Kpis Kpis::fromJson(JsonValue json)
{
    const RecordReader record(json, "Kpis");
    // Every figure is read with integer(), so a missing or null one reads as 0, and a real is
    // rounded half away from zero: 12.5 becomes 13.
    return Kpis{
        .totalBalanceCents = record.integer("totalBalanceCents"),
        .yearExpensesCents = record.integer("yearExpensesCents"),
        .avgMonthlyExpensesCents = record.integer("avgMonthlyExpensesCents"),
        .thisMonthExpensesCents = record.integer("thisMonthExpensesCents"),
        .thisMonthIncomeCents = record.integer("thisMonthIncomeCents"),
        .subscriptionsMonthlyCents = record.integer("subscriptionsMonthlyCents"),
        .subscriptionsYearlyCents = record.integer("subscriptionsYearlyCents"),
        .upcoming30Cents = record.integer("upcoming30Cents"),
        .upcoming30Count = record.integer("upcoming30Count"),
    };
}

MonthSummary MonthSummary::fromJson(JsonValue json)
{
    const RecordReader record(json, "MonthSummary");
    // No member is required, so an empty object yields an all-zero month.
    return MonthSummary{
        .month = record.integer("month"),
        .unplanned = record.integer("unplanned"),
        .oneOff = record.integer("oneOff"),
        .regular = record.integer("regular"),
        .subscription = record.integer("subscription"),
        .expenses = record.integer("expenses"),
        .income = record.integer("income"),
        .net = record.integer("net"),
    };
}

CategorySummary CategorySummary::fromJson(JsonValue json)
{
    const RecordReader record(json, "CategorySummary");
    // The id is not kept, but a summary row without one means the server sent garbage.
    record.requiredText("id");
    return CategorySummary{
        .name = record.textOr("name", ""),
        .kind = record.textOr("kind", kDefaultCategoryKind),
        .icon = record.textOr("icon", kDefaultIcon),
        .color = record.textOr("color", kDefaultColor),
        .yearCents = record.integer("yearCents"),
        .monthCents = record.integer("monthCents"),
        .budgetCents = record.integer("budgetCents"),
    };
}

AccountBalance AccountBalance::fromJson(JsonValue json)
{
    const RecordReader record(json, "AccountBalance");
    // Checked but dropped, like the category summary's id; a missing or non-text id fails the
    // record.
    record.requiredText("id");
    // kind stays the server's text, so an unknown kind is kept as sent rather than mapped to
    // other.
    return AccountBalance{
        .name = record.textOr("name", ""),
        .kind = record.textOr("kind", kDefaultAccountKind),
        .balanceCents = record.integer("balanceCents"),
    };
}

UpcomingCharge UpcomingCharge::fromJson(JsonValue json)
{
    const RecordReader record(json, "UpcomingCharge");
    // The id is required but not kept; a missing date also fails the row, and with it the whole
    // summary.
    record.requiredText("id");
    return UpcomingCharge{
        .name = record.textOr("name", ""),
        .amountCents = record.integer("amountCents"),
        .date = record.requiredText("date"),
    };
}

Summary Summary::fromJson(JsonValue json)
{
    const RecordReader record(json, "Summary");
    // kpis must be an object and each list a list of objects; a single unreadable row throws and
    // fails the whole summary.
    return Summary{
        .year = record.integer("year"),
        .today = record.requiredText("today"),
        .kpis = record.nested<Kpis>("kpis"),
        .months = record.list<MonthSummary>("months"),
        .categories = record.list<CategorySummary>("categories"),
        .accounts = record.list<AccountBalance>("accounts"),
        .upcoming = record.list<UpcomingCharge>("upcoming"),
    };
}

AuditEntry AuditEntry::fromJson(JsonValue json)
{
    const RecordReader record(json, "AuditEntry");
    return AuditEntry{
        .event = record.requiredText("event"),
        .createdAt = record.requiredInstant("createdAt"),
        .ip = record.optionalText("ip"),
    };
}

SessionInfo SessionInfo::fromJson(JsonValue json)
{
    const RecordReader record(json, "SessionInfo");
    // Not kept, but a device list with an unreadable instant is not to be trusted.
    record.requiredInstant("createdAt");
    // current is true only for the literal true; ip and deviceName stay empty when null or absent.
    return SessionInfo{
        .id = record.requiredText("id"),
        .lastSeenAt = record.requiredInstant("lastSeenAt"),
        .ip = record.optionalText("ip"),
        .deviceName = record.optionalText("deviceName"),
        .current = record.strictFlag("current"),
    };
}

}
