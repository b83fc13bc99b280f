#pragma once

#include <QListView>

namespace mirvo {

struct Transaction;
class TransactionListModel;

// The month's list, drawn by a model and a painted delegate rather than a widget per row, so a
// thousand transactions cost no more than the few on screen. The keyboard moves only through
// transactions (headings and totals are passed over); Enter, like a click, opens the row.
class TransactionListView : public QListView {
    Q_OBJECT

public:
    explicit TransactionListView(TransactionListModel *model, QWidget *parent = nullptr);

    TransactionListModel *listModel() const { return m_model; }
    // The transaction whose row has the keyboard now, or null.
    const Transaction *currentTransaction() const;
    // Puts the keyboard on a transaction's row, or on the first row when it is not listed.
    void keepCurrent(const QString &transactionId);

signals:
    void opened(const Transaction &transaction);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // The nearest transaction row from row on, stepping by step (+1 or -1), or -1.
    int transactionRowFrom(int row, int step) const;
    void open(const QModelIndex &index);

    TransactionListModel *m_model;
};

} // namespace mirvo
