#pragma once

#include "data/models.h"

#include <QAbstractListModel>

namespace mirvo {

// The security history as list rows: the event in Greek words (display) over its time and
// address (SubtitleRole); screen readers hear both.
class AuditModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(QList<AuditEntry> entries);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<AuditEntry> m_entries;
};

} // namespace mirvo
