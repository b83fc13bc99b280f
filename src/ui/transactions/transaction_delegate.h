#pragma once

#include <QStyledItemDelegate>

namespace mirvo {

// Paints the rows of a month's list, none of them a widget: the totals line, the day headings
// in the secondary text colour, and each transaction with its badge, its title over its
// subtitle (both cut with an ellipsis) and its amount in the row's colour. Rows keep to a
// centred column, as the other lists of the program do.
class TransactionDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 720;
    static constexpr int kEndSpace = 96; // so that the add button never covers the last row

    explicit TransactionDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintTotals(QPainter &painter, const QRect &column, const QModelIndex &index) const;
    void paintDay(QPainter &painter, const QRect &column, const QModelIndex &index) const;
    void paintTransaction(QPainter &painter, const QRect &column, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const;
};

} // namespace mirvo
