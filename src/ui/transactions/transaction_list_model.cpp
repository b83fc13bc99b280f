/*
 * Flattens a month's listing into one list of rows for a view: a totals row, then for each day
 * group a heading row followed by that day's transaction rows, then an end row. Each row keeps
 * only its kind and an index, either into the copied transactions or into the listing's groups, so
 * data() builds display text only when it is asked for. setMonth fills the rows. transactionAt,
 * lookAt and rowOf map rows back to transactions, and flags makes only transaction rows
 * selectable.
 */
#include "transaction_list_model.h"

#include "core/format.h"

namespace mirvo {

TransactionListModel::TransactionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TransactionListModel::setMonth(const QList<Transaction> &transactions, RecordLookups lookups,
                                    const MonthListing &listing)
{
    // Every change to the stored state sits between beginResetModel and endResetModel, so attached
    // views drop their old indexes before the rows change under them.
    beginResetModel();
    m_transactions = transactions;
    m_lookups = std::move(lookups);
    m_listing = listing;
    m_rows.clear();
    // An empty listing yields no rows at all, not a lone totals row and end row. For example, days
    // with 3 and 1 transactions give 1 + (1+3) + (1+1) + 1 = 8 rows.
    if (!listing.isEmpty()) {
        m_rows.append({RowKind::totals, -1});
        for (qsizetype group = 0; group < listing.groups.size(); ++group) {
            m_rows.append({RowKind::day, int(group)});
            // The group's entries are positions in transactions and are stored unchanged, so they
            // must index the m_transactions copied above.
            for (const int source : listing.groups.at(group).rows)
                m_rows.append({RowKind::transaction, source});
        }
        m_rows.append({RowKind::end, -1});
    }
    endResetModel();
}

int TransactionListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

TransactionListModel::RowKind TransactionListModel::kindAt(int row) const
{
    // Unlike transactionAt, this does no bounds check, so row must be in range.
    return m_rows.at(row).kind;
}

const Transaction *TransactionListModel::transactionAt(int row) const
{
    // Returns null for out-of-range rows, including the -1 of an invalid index, and for heading,
    // totals and end rows.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).kind != RowKind::transaction)
        return nullptr;
    // The pointer points into m_transactions and stops being valid at the next setMonth.
    return &m_transactions.at(m_rows.at(row).source);
}

RowLook TransactionListModel::lookAt(int row) const
{
    const Transaction *transaction = transactionAt(row);
    return transaction ? lookOf(*transaction, m_lookups) : RowLook();
}

int TransactionListModel::rowOf(const QString &transactionId) const
{
    // This is a linear scan that returns the first matching transaction row.
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).kind == RowKind::transaction && m_transactions.at(m_rows.at(row).source).id == transactionId)
            return int(row);
    }
    return -1;
}

QVariant TransactionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return int(row.kind);
    case DateRole:
        // Only day rows carry a date. Any other row kind gets an empty string.
        return row.kind == RowKind::day ? m_listing.groups.at(row.source).date : QString();
    case ExpenseTotalRole:
        // The total roles answer with the listing's totals on every row kind, not only on the
        // totals row.
        return m_listing.expenseCents;
    case IncomeTotalRole:
        return m_listing.incomeCents;
    case Qt::DisplayRole:
    // Screen readers get the same text that is displayed.
    case Qt::AccessibleTextRole:
        switch (row.kind) {
        case RowKind::totals:
            return tr("Έξοδα %1, Έσοδα %2").arg(money(m_listing.expenseCents), money(m_listing.incomeCents));
        case RowKind::day:
            return dayHeading(m_listing.groups.at(row.source).date);
        case RowKind::transaction:
            // The look is rebuilt from the lookups on every call. Nothing is cached.
            return lookAt(index.row()).spoken();
        case RowKind::end:
            return QString();
        }
        break;
    default:
        break;
    }
    return {};
}

Qt::ItemFlags TransactionListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // Headings, totals and the end row stay enabled but cannot be selected.
    if (m_rows.at(index.row()).kind == RowKind::transaction)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

} // namespace mirvo
