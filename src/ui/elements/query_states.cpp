/*
 * Switches a stacked widget between a loading page, a retry page and the screen's own pages
 * according to one query's status; the screen calls showStatus and, on true, picks one of its own
 * pages.
 */
#include "query_states.h"

#include "error_retry.h"
#include "kit/progress_ring.h"
#include "platform/query.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QWidget *centred(QWidget *content)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return page;
}

} // namespace

QueryStates::QueryStates(QueryBase &query, QWidget *parent)
    : QStackedWidget(parent)
    , m_query(&query)
    , m_loading(centred(new ProgressRing))
{
    addWidget(m_loading);
}

bool QueryStates::showStatus()
{
    switch (m_query->status()) {
    case QueryStatus::Loading:
        setCurrentWidget(m_loading);
        return false;
    case QueryStatus::Error:
        showFailure();
        return false;
    case QueryStatus::Data:
        return true;
    }
    // Reached only for a status outside the three cases, which is treated as no data.
    return false;
}

bool QueryStates::showsPage() const
{
    return currentWidget() != m_loading && currentWidget() != m_failure;
}

void QueryStates::showFailure()
{
    // Made anew for each failure: the message is the newest one's.
    auto *failure = new ErrorRetry(m_query->error(), [this] { m_query->invalidate(); });
    // The new page is added and shown before the old one is deleted, so the stack never shows a
    // deleted page; the retry reads m_query when pressed, so it follows setQuery.
    addWidget(failure);
    setCurrentWidget(failure);
    delete m_failure;
    m_failure = failure;
}

void addRefreshKeys(QWidget *screen, std::function<void()> refresh)
{
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)})
        QObject::connect(new QShortcut(keys, screen), &QShortcut::activated, screen, refresh);
}

} // namespace mirvo
