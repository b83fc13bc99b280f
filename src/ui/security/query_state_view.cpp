/*
 * Shows one of three pages in a single column according to a query's status: a loading ring, the
 * caller's data view, or an ErrorRetry. A watch calls render on every change of the query. render
 * picks the page and, for data, calls the show callback before revealing the view. At most one
 * ErrorRetry exists, and each error render replaces it.
 */
#include "query_state_view.h"

#include "kit/progress_ring.h"
#include "ui/elements/error_retry.h"

#include <QVBoxLayout>

namespace mirvo {

namespace {

QWidget *centred(QWidget *content)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return page;
}

} // namespace

QueryStateView::QueryStateView(QueryBase &query, QWidget *dataView, std::function<void()> show, QWidget *parent)
    : QWidget(parent)
    , m_query(query)
    , m_show(std::move(show))
    , m_pages(new QVBoxLayout(this))
    , m_loading(centred(new ProgressRing))
    , m_data(dataView)
{
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_loading);
    m_pages->addWidget(m_data);
    // The watch is set only after both pages are in the layout, because its callback shows and
    // hides them. The render call after it draws the status the query already has.
    m_watch = QueryWatch(m_query, this, [this] { render(); });
    render();
}

QWidget *QueryStateView::current() const
{
    // Returns the first page not explicitly hidden, checking loading, then data, then failure.
    for (QWidget *page : {m_loading, m_data, m_failure}) {
        if (page && !page->isHidden())
            return page;
    }
    return nullptr;
}

void QueryStateView::render()
{
    if (m_query.status() == QueryStatus::Data) {
        m_show();
        showOnly(m_data);
    } else if (m_query.status() == QueryStatus::Error) {
        // Each error render builds a fresh ErrorRetry carrying the current message. The old one is
        // deleted only after its successor is in the layout, and on the first error m_failure is
        // null, so the delete does nothing.
        auto *failure = new ErrorRetry(m_query.error(), [this] { m_query.invalidate(); });
        m_pages->addWidget(failure);
        delete m_failure;
        m_failure = failure;
        showOnly(failure);
    } else {
        showOnly(m_loading);
    }
}

// Pages are shown one at a time in a column rather than stacked: the sheet then fits the
// height of the page shown, not of the tallest one.
void QueryStateView::showOnly(QWidget *page)
{
    for (QWidget *each : {m_loading, m_data, m_failure}) {
        if (each)
            each->setVisible(each == page);
    }
}

} // namespace mirvo
