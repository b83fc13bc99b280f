#pragma once

#include <QStyledItemDelegate>

namespace mirvo {

// Paints one dense history row: the event over the muted line of time and address, both cut
// short with an ellipsis when the sheet is narrow; the current row carries the focus ring.
class AuditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static int rowHeight();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace mirvo
