#pragma once

#include "month_listing.h"

#include <QAbstractListModel>

namespace mirvo {

// The rows of a month's list: the totals line, then for each day its heading followed by its
// transactions, then free room so that the add button never covers the last row. Only the
// transaction rows can be selected; the texts of a row are worked out when it is shown.
class TransactionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class RowKind { totals, day, transaction, end };
    enum Role {
        KindRole = Qt::UserRole + 1,
        DateRole, // of a day heading
        ExpenseTotalRole, // of the totals line
        IncomeTotalRole,
    };

    explicit TransactionListModel(QObject *parent = nullptr);

    // Replaces every row. The lookups name the accounts and categories of the rows.
    void setMonth(const QList<Transaction> &transactions, RecordLookups lookups, const MonthListing &listing);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    RowKind kindAt(int row) const;
    // The transaction of a transaction row, or null.
    const Transaction *transactionAt(int row) const;
    RowLook lookAt(int row) const;
    const MonthListing &listing() const { return m_listing; }
    // The row of a transaction by id, or -1.
    int rowOf(const QString &transactionId) const;

private:
    struct Row {
        RowKind kind;
        int source; // the transaction's position, or the group's for a heading
    };

    QList<Transaction> m_transactions;
    RecordLookups m_lookups;
    MonthListing m_listing;
    QList<Row> m_rows;
};

} // namespace mirvo
