/*
 * Shows the session list inside QueryStates and rebuilds every row whenever the query changes. A
 * watch calls render, which asks QueryStates to show the status and, when it returns true, fills
 * the list and brings it forward. Each fill deletes the old rows and creates one SessionRow per
 * session. If a row had focus, focus moves to a revoke button near the same position, so a
 * keyboard user stays in place after a revoke.
 */
#include "sessions_sheet.h"

#include "data/queries.h"
#include "kit/icon_button.h"
#include "kit/modal_overlay.h"
#include "session_row.h"
#include "ui/elements/query_states.h"
#include "ui/elements/sheets.h"

#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

SessionsSheet::SessionsSheet(Query<QList<SessionInfo>> &sessions, Repo &repo, QWidget *parent)
    : QWidget(parent)
    , m_sessions(sessions)
    , m_repo(repo)
    , m_list(new QWidget)
    , m_rows(new QVBoxLayout(m_list))
    , m_states(new QueryStates(sessions))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states);
    m_states->addWidget(m_list);
    m_watch = QueryWatch(m_sessions, this, [this] { render(); });
    render();
}

void SessionsSheet::render()
{
    // When showStatus returns false, the list is neither rebuilt nor brought forward.
    if (!m_states->showStatus())
        return;
    fill();
    m_states->setCurrentWidget(m_list);
}

QList<SessionRow *> SessionsSheet::rows() const
{
    return m_list->findChildren<SessionRow *>(QString(), Qt::FindDirectChildrenOnly);
}

void SessionsSheet::fill()
{
    // A revoke rebuilds the rows: the keyboard goes to the row that took the place of the one it
    // was in, or stays in the sheet, where Escape still closes it.
    const QList<SessionRow *> before = rows();
    // A null focus widget matches no row, so focusedRow stays -1.
    const QWidget *focused = window()->focusWidget();
    const auto focusedAt = std::find_if(before.begin(), before.end(),
                                        [focused](const SessionRow *row) { return row->isAncestorOf(focused); });
    // The index is taken before the rows are deleted. -1 means focus was outside every row, and
    // then focus is left alone.
    const qsizetype focusedRow = focusedAt == before.end() ? -1 : focusedAt - before.begin();
    qDeleteAll(before);
    // Rows follow the list's order and are parented directly to m_list, which rows() relies on by
    // searching direct children only.
    for (const SessionInfo &session : *m_sessions.data())
        m_rows->addWidget(new SessionRow(session, m_repo, m_list));
    if (focusedRow >= 0)
        refocus(focusedRow);
}

void SessionsSheet::refocus(qsizetype rowIndex)
{
    QList<IconButton *> buttons;
    for (SessionRow *row : rows()) {
        if (row->revokeButton())
            buttons.append(row->revokeButton());
    }
    // The index is clamped to the last button, and the current session's row has no button. For
    // example, focus in old row 3 with two buttons left goes to the second button. With no buttons
    // at all, focus moves to the enclosing ModalOverlay.
    if (!buttons.isEmpty())
        buttons.at(qMin(rowIndex, buttons.size() - 1))->setFocus(Qt::OtherFocusReason);
    else if (ModalOverlay *sheet = ModalOverlay::containing(this))
        sheet->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> showSessionsSheet(QWidget *context, DataQueries &queries, Repo &repo)
{
    // Picks the sessions query out of queries and delegates to the overload below.
    return showSessionsSheet(context, queries.sessions, repo);
}

QCoro::Task<> showSessionsSheet(QWidget *context, Query<QList<SessionInfo>> &sessions, Repo &repo)
{
    // The sheet is created without a parent and handed to showFormSheet together with the title.
    auto showing = showFormSheet(context, QObject::tr("Συνδεδεμένες συσκευές"), new SessionsSheet(sessions, repo));
    co_await showing;
}

} // namespace mirvo
