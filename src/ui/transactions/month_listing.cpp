/*
 * Turns a month's transactions into what the list shows. listMonth filters by a lowercased search,
 * totals income and expense, and groups row indexes by date. lookOf gives each row its title,
 * subtitle, signed amount and badge. Account and category ids are resolved through the tables that
 * RecordLookups::of builds once.
 */
#include "month_listing.h"

#include "core/format.h"
#include "ui/elements/record_look.h"

#include <QStringList>

namespace mirvo {

namespace {

const QString kSeparator = QStringLiteral(" · ");

template<typename Model>
QHash<QString, Model> byId(const QList<Model> *models)
{
    QHash<QString, Model> table;
    if (!models)
        return table;
    table.reserve(models->size());
    for (const Model &model : *models)
        table.insert(model.id, model);
    return table;
}

bool matches(const Transaction &transaction, const RecordLookups &lookups, const QString &search)
{
    if (transaction.description && transaction.description->toLower().contains(search))
        return true;
    const Category *category = lookups.category(transaction.categoryId);
    return category && category->name.toLower().contains(search);
}

QString nameOr(const Account *account, const QString &fallback)
{
    return account ? account->name : fallback;
}

QString titleOf(const Transaction &transaction, const Category *category)
{
    if (transaction.description && !transaction.description->isEmpty())
        return *transaction.description;
    if (transaction.type == TxType::transfer)
        return label(TxType::transfer);
    return category ? category->name : label(transaction.type);
}

QString subtitleOf(const Transaction &transaction, const RecordLookups &lookups, const Category *category)
{
    QStringList parts;
    if (transaction.type == TxType::transfer) {
        // Either side of a transfer with no id or an unknown id shows as "?".
        const QString unknown = QStringLiteral("?");
        parts.append(nameOr(lookups.account(transaction.accountId), unknown) + QStringLiteral(" → ")
                     + nameOr(lookups.account(transaction.toAccountId), unknown));
    } else {
        parts.append(nameOr(lookups.account(transaction.accountId), QString()));
    }
    // The category is named here only when the title shows the description instead.
    const bool described = transaction.description && !transaction.description->isEmpty();
    if (transaction.type == TxType::expense && category && described)
        parts.append(category->name);
    if (transaction.expenseKind)
        parts.append(shortLabel(*transaction.expenseKind));
    // Removing empty parts avoids stray separators. For example, an unknown account plus category
    // "Food" gives "Food", not " · Food".
    parts.removeAll(QString());
    return parts.join(kSeparator);
}

} // namespace

QString monthKey(QDate month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

QDate steppedMonth(QDate month, int step)
{
    // Moving to the 1st before stepping stops addMonths from clamping the day: stepping from a
    // 31st gives the 1st of the target month.
    return QDate(month.year(), month.month(), 1).addMonths(step);
}

QString dayHeading(const QString &date)
{
    // A date the server sent in another form is shown as sent rather than failing the list.
    try {
        return fullDate(date);
    } catch (const DateTimeFormatError &) {
        return date;
    }
}

QString searchKey(const QString &typed)
{
    return typed.toLower();
}

RecordLookups RecordLookups::of(const QList<Account> *accounts, const QList<Category> *categories)
{
    return {byId(accounts), byId(categories)};
}

const Account *RecordLookups::account(const std::optional<QString> &id) const
{
    if (!id)
        return nullptr;
    const auto found = accounts.constFind(*id);
    // The returned pointer points into this object's own table, so it is valid only while this
    // RecordLookups lives.
    return found == accounts.cend() ? nullptr : &*found;
}

const Category *RecordLookups::category(const std::optional<QString> &id) const
{
    if (!id)
        return nullptr;
    const auto found = categories.constFind(*id);
    return found == categories.cend() ? nullptr : &*found;
}

MonthListing listMonth(const QList<Transaction> &transactions, const RecordLookups &lookups, const QString &search)
{
    const QString key = searchKey(search);
    MonthListing listing;
    QHash<QString, qsizetype> groupOfDate;
    for (qsizetype row = 0; row < transactions.size(); ++row) {
        const Transaction &transaction = transactions.at(row);
        if (!key.isEmpty() && !matches(transaction, lookups, key))
            continue;
        if (transaction.type == TxType::expense)
            listing.expenseCents += transaction.amountCents;
        else if (transaction.type == TxType::income)
            listing.incomeCents += transaction.amountCents;
        const auto found = groupOfDate.constFind(transaction.date);
        if (found == groupOfDate.cend()) {
            // Groups come in the order of each date's first row and are not sorted. Their rows are
            // indexes into the full, unfiltered transaction list.
            groupOfDate.insert(transaction.date, listing.groups.size());
            listing.groups.append({transaction.date, {int(row)}});
        } else {
            listing.groups[*found].rows.append(int(row));
        }
    }
    return listing;
}

QString RowLook::spoken() const
{
    QStringList parts{title};
    if (!subtitle.isEmpty())
        parts.append(subtitle);
    // Only income is spoken with a sign, matching how lookOf sets withSign.
    parts.append(money(shownCents, {.withSign = withSign}));
    return parts.join(QStringLiteral(", "));
}

RowLook lookOf(const Transaction &transaction, const RecordLookups &lookups)
{
    const Category *category = lookups.category(transaction.categoryId);
    RowLook look;
    look.title = titleOf(transaction, category);
    look.subtitle = subtitleOf(transaction, lookups, category);
    switch (transaction.type) {
    case TxType::income:
        look.tone = RowTone::income;
        look.shownCents = transaction.amountCents;
        look.withSign = true;
        look.badgeIcon = QStringLiteral("arrow_downward");
        break;
    case TxType::transfer:
        look.tone = RowTone::transfer;
        // Transfers and expenses are shown negated, so an amount of 1500 appears as -1500 cents.
        // Income stays positive and carries a sign.
        look.shownCents = -transaction.amountCents;
        look.badgeIcon = QStringLiteral("swap_horiz");
        break;
    case TxType::expense:
        look.tone = RowTone::expense;
        look.shownCents = -transaction.amountCents;
        // Without a category, the expense badge uses the "tag" icon and badgeColor stays unset.
        look.badgeIcon = iconFor(category ? category->icon : QStringLiteral("tag"));
        if (category)
            look.badgeColor = colorOf(category->color);
        break;
    }
    return look;
}

} // namespace mirvo
