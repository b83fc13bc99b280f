/*
 * Exposes the audit entries as a flat list model, building each row's text per role on request
 * rather than storing strings.
 */
#include "audit_model.h"

#include "security_texts.h"

namespace mirvo {

void AuditModel::setEntries(QList<AuditEntry> entries)
{
    // A full reset, because the whole list is replaced and views must drop every row and index.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int AuditModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant AuditModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const AuditEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return eventLabel(entry.event);
    case SubtitleRole:
        return auditSubtitle(entry);
    case Qt::AccessibleTextRole:
        return eventLabel(entry.event) + QStringLiteral(", ") + auditSubtitle(entry);
    default:
        return {};
    }
}

} // namespace mirvo
