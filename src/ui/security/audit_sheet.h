#pragma once

#include "data/models.h"
#include "platform/query.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QListView;

namespace mirvo {

class AuditModel;
class DataQueries;
class QueryStates;

// The account's security history, newest first as the server sends it, one dense row per
// event, following the cached list while open. The rows move with the arrow keys; the sheet
// scrolls with them.
class AuditSheet : public QWidget {
    Q_OBJECT

public:
    // The history outlives the sheet.
    explicit AuditSheet(Query<QList<AuditEntry>> &audit, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    QueryStates *states() const { return m_states; }

private:
    void render();
    void fill();
    void keepCurrentRowInSight();

    Query<QList<AuditEntry>> &m_audit;
    AuditModel *m_model;
    QListView *m_list;
    QueryStates *m_states;
    QueryWatch m_watch;
};

// Opens the security history in a form sheet titled "Ιστορικό ασφαλείας"; completes when the
// sheet closes.
QCoro::Task<> showAuditSheet(QWidget *context, DataQueries &queries);
QCoro::Task<> showAuditSheet(QWidget *context, Query<QList<AuditEntry>> &audit);

} // namespace mirvo
