#pragma once

#include "platform/query.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mirvo {

// Shows a cached query in a sheet: a centred progress ring until anything has arrived,
// ErrorRetry (whose retry drops the query) when it failed, otherwise the data view, which
// show() fills from the query's value on every change. While the query fetches again the
// rows already shown stay.
class QueryStateView : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of dataView; the query outlives the view.
    QueryStateView(QueryBase &query, QWidget *dataView, std::function<void()> show, QWidget *parent = nullptr);

    QWidget *current() const;

private:
    void render();
    void showOnly(QWidget *page);

    QueryBase &m_query;
    std::function<void()> m_show;
    QVBoxLayout *m_pages;
    QWidget *m_loading;
    QWidget *m_data;
    QWidget *m_failure = nullptr;
    QueryWatch m_watch;
};

} // namespace mirvo
