#pragma once

#include "data/models.h"
#include "platform/query.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace mirvo {

class DataQueries;
class QueryStates;
class Repo;
class SessionRow;

// The devices signed in to the account, in the server's order, following the cached list while
// open: this one marked " (αυτή)", every other with a button that signs it out.
class SessionsSheet : public QWidget {
    Q_OBJECT

public:
    // The list outlives the sheet.
    SessionsSheet(Query<QList<SessionInfo>> &sessions, Repo &repo, QWidget *parent = nullptr);

    QList<SessionRow *> rows() const;
    QueryStates *states() const { return m_states; }

private:
    void render();
    void fill();
    void refocus(qsizetype rowIndex);

    Query<QList<SessionInfo>> &m_sessions;
    Repo &m_repo;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    QueryStates *m_states;
    QueryWatch m_watch;
};

// Opens the signed-in devices in a form sheet titled "Συνδεδεμένες συσκευές"; completes when
// the sheet closes.
QCoro::Task<> showSessionsSheet(QWidget *context, DataQueries &queries, Repo &repo);
QCoro::Task<> showSessionsSheet(QWidget *context, Query<QList<SessionInfo>> &sessions, Repo &repo);

} // namespace mirvo
