#pragma once

#include "data/models.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// "yyyy-MM" of the month a date falls in: the key of the month's transactions query.
QString monthKey(QDate month);

// The first day of the month before or after (step -1 or +1), across year boundaries.
QDate steppedMonth(QDate month, int step);

// The heading of a day's group: the full date, or the text as sent when it is no date.
QString dayHeading(const QString &date);

// The search as it is matched: lowercased as a whole, not trimmed (spaces are a search too).
QString searchKey(const QString &typed);

// The accounts and categories a row names, by id; archived ones included. Empty while their
// query has no data.
struct RecordLookups {
    QHash<QString, Account> accounts;
    QHash<QString, Category> categories;

    static RecordLookups of(const QList<Account> *accounts, const QList<Category> *categories);
    const Account *account(const std::optional<QString> &id) const;
    const Category *category(const std::optional<QString> &id) const;
};

// The transactions of one day, in the order the server sent them.
struct DayGroup {
    QString date;
    QList<int> rows; // positions in the month's list
};

// What the list shows for a month and a search: the groups of the matching transactions and
// their totals (transfers count in neither).
struct MonthListing {
    qint64 expenseCents = 0;
    qint64 incomeCents = 0;
    QList<DayGroup> groups;

    bool isEmpty() const { return groups.isEmpty(); }
};

// A transaction matches a non-empty search when its description or its category's name,
// lowercased, contains it. Groups appear where their date first occurs; nothing is sorted.
MonthListing listMonth(const QList<Transaction> &transactions, const RecordLookups &lookups, const QString &search);

// How a row reads and which colour family it takes.
enum class RowTone { expense, income, transfer };

struct RowLook {
    RowTone tone = RowTone::expense;
    QString title;
    QString subtitle;
    // The amount as shown: negative for an expense or a transfer, with a "+" for an income.
    qint64 shownCents = 0;
    bool withSign = false;
    QString badgeIcon;
    // The category's colour of an expense's badge; none takes the row's colour.
    std::optional<QColor> badgeColor;

    // Title, subtitle and amount, as a screen reader says the row.
    QString spoken() const;
};

RowLook lookOf(const Transaction &transaction, const RecordLookups &lookups);

} // namespace mirvo
