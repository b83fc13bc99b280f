/*
 * Shows the security history inside a sheet. A query-state switcher wraps a list view, and the
 * list's model is refilled from the query's cached data whenever the query changes. The list is
 * fixed to the height of all its rows, so the enclosing scroll area does the scrolling. When the
 * keys move the current row, that scroll area is scrolled to keep the row visible. The free
 * functions open the sheet and finish when it closes.
 */
#include "audit_sheet.h"

#include "audit_delegate.h"
#include "audit_model.h"
#include "data/queries.h"
#include "ui/elements/query_states.h"
#include "ui/elements/sheets.h"

#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirvo {

AuditSheet::AuditSheet(Query<QList<AuditEntry>> &audit, QWidget *parent)
    : QWidget(parent)
    , m_audit(audit)
    , m_model(new AuditModel(this))
    , m_list(new QListView)
    , m_states(new QueryStates(audit))
{
    m_list->setModel(m_model);
    m_list->setItemDelegate(new AuditDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAccessibleName(tr("Ιστορικό ασφαλείας"));
    // The sheet scrolls, not the list: it is as tall as all its rows.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &AuditSheet::keepCurrentRowInSight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states);
    m_states->addWidget(m_list);
    m_watch = QueryWatch(m_audit, this, [this] { render(); });
    render();
}

void AuditSheet::render()
{
    if (!m_states->showStatus())
        return;
    fill();
    m_states->setCurrentWidget(m_list);
}

void AuditSheet::fill()
{
    // The current row is read before the reset clears it, then restored and clamped: row 7 of a
    // list that shrank to 5 rows becomes row 4.
    const int current = m_list->currentIndex().row();
    m_model->setEntries(*m_audit.data());
    m_list->setFixedHeight(m_model->rowCount() * AuditDelegate::rowHeight());
    if (current >= 0 && m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(qMin(current, m_model->rowCount() - 1)));
}

void AuditSheet::keepCurrentRowInSight()
{
    QScrollArea *scroller = nullptr;
    // Walks up the parents, because the sheet's direct parent need not be the scroll area.
    for (QWidget *ancestor = parentWidget(); ancestor && !scroller; ancestor = ancestor->parentWidget())
        scroller = qobject_cast<QScrollArea *>(ancestor);
    if (!scroller || !scroller->widget())
        return;
    const QRect row = m_list->visualRect(m_list->currentIndex());
    const QPoint centre = m_list->viewport()->mapTo(scroller->widget(), row.center());
    // Asks for a margin of one row height above and below the row's centre, with none sideways.
    scroller->ensureVisible(centre.x(), centre.y(), 0, row.height());
}

QCoro::Task<> showAuditSheet(QWidget *context, DataQueries &queries)
{
    return showAuditSheet(context, queries.audit);
}

QCoro::Task<> showAuditSheet(QWidget *context, Query<QList<AuditEntry>> &audit)
{
    auto showing = showFormSheet(context, QObject::tr("Ιστορικό ασφαλείας"), new AuditSheet(audit));
    co_await showing;
}

} // namespace mirvo
