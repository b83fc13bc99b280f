/*
 * Shows the list model in a list view that paints rows through a delegate and keeps the keyboard
 * cursor on transaction rows. moveCursor, keepCurrent and focusInEvent all use transactionRowFrom
 * to pass over headings, totals and the end row. The screen calls keepCurrent after a model reset
 * to put the cursor back on a transaction. Clicks and Enter both end in open, which emits opened
 * only for transaction rows.
 */
#include "transaction_list_view.h"

#include "transaction_delegate.h"
#include "transaction_list_model.h"

#include <QKeyEvent>

namespace mirvo {

TransactionListView::TransactionListView(TransactionListModel *model, QWidget *parent)
    : QListView(parent)
    , m_model(model)
{
    setModel(model);
    setItemDelegate(new TransactionDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse tracking and hover updates let the delegate repaint rows as the pointer moves over
    // them.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(tr("Κινήσεις του μήνα"));
    // clicked fires for any row. open filters out everything that is not a transaction.
    connect(this, &QListView::clicked, this, &TransactionListView::open);
}

const Transaction *TransactionListView::currentTransaction() const
{
    // With no current index the row is -1, and transactionAt returns null.
    return m_model->transactionAt(currentIndex().row());
}

void TransactionListView::keepCurrent(const QString &transactionId)
{
    // An empty id or an unlisted one falls back to the first transaction row. If the model has no
    // transaction row, the cursor is left untouched.
    int row = transactionId.isEmpty() ? -1 : m_model->rowOf(transactionId);
    if (row < 0)
        row = transactionRowFrom(0, 1);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    // ClearAndSelect makes the single selection follow the new current row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

int TransactionListView::transactionRowFrom(int row, int step) const
{
    // The scan stops at either end of the model. For example, with rows totals, day, transaction,
    // scanning from 0 with step +1 returns 2.
    for (; row >= 0 && row < m_model->rowCount(); row += step) {
        if (m_model->kindAt(row) == TransactionListModel::RowKind::transaction)
            return row;
    }
    return -1;
}

QModelIndex TransactionListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int current = currentIndex().row();
    int row = -1;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = transactionRowFrom(current - 1, -1);
        break;
    case MoveDown:
    case MoveNext:
        row = transactionRowFrom(current + 1, 1);
        break;
    case MoveHome:
        row = transactionRowFrom(0, 1);
        break;
    case MoveEnd:
        // The scan starts at the last row and walks backwards, so the end row and any trailing
        // heading are passed over.
        row = transactionRowFrom(m_model->rowCount() - 1, -1);
        break;
    default: {
        // A page step lands where the view puts it, then on the nearest transaction.
        const int landed = QListView::moveCursor(cursorAction, modifiers).row();
        const int step = cursorAction == MovePageUp ? -1 : 1;
        row = transactionRowFrom(landed, step);
        if (row < 0)
            row = transactionRowFrom(landed, -step);
        break;
    }
    }
    // Returning the current index, rather than an invalid one, leaves the cursor unmoved.
    return row < 0 ? currentIndex() : m_model->index(row);
}

void TransactionListView::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and the keypad Enter key open the row. The event is accepted so the
    // base view does not handle it too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TransactionListView::focusInEvent(QFocusEvent *event)
{
    // Coming in with Tab lands on a transaction, never on the totals line.
    if (!currentTransaction())
        keepCurrent(QString());
    QListView::focusInEvent(event);
}

void TransactionListView::open(const QModelIndex &index)
{
    // An invalid index gives row -1, so nothing is emitted.
    if (const Transaction *transaction = m_model->transactionAt(index.row()))
        emit opened(*transaction);
}

} // namespace mirvo
