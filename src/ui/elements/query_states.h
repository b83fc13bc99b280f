#pragma once

#include <QStackedWidget>

#include <functional>

namespace mirvo {

class QueryBase;

// The faces of a screen that shows what one query holds: a progress ring while nothing is
// known yet, the failure with "Δοκίμασε ξανά" (which fetches again) when the fetch failed, and
// the screen's own pages (its list, its empty state) once there is data.
class QueryStates : public QStackedWidget {
    Q_OBJECT

public:
    explicit QueryStates(QueryBase &query, QWidget *parent = nullptr);

    // Follows another query from now on, for a screen whose query has a key (a month).
    void setQuery(QueryBase &query) { m_query = &query; }

    // Shows the progress ring or the failure when the query has no data and returns false;
    // returns true when it has data, for the screen to show one of its own pages.
    bool showStatus();

    // The screen's page is showing (not the progress ring or a failure).
    bool showsPage() const;

private:
    void showFailure();

    QueryBase *m_query;
    QWidget *m_loading;
    QWidget *m_failure = nullptr;
};

// F5 and Ctrl+R run refresh while screen is shown, wherever the focus is in its window (the
// navigation rail too): a desktop has no pull gesture.
void addRefreshKeys(QWidget *screen, std::function<void()> refresh);

} // namespace mirvo
