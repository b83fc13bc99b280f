#pragma once

#include "core/updates.h"
#include "data/models.h"
#include "platform/query.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace mirvo {

class Clock;
class DashboardBody;
class FloatingActionButton;
class IconButton;
class ProgressRing;
class RefreshScrollArea;
class Router;
class UpdateBanner;

// The signed-in user's year at a glance: the title bar with the year and the chevrons that
// step through the years (never past the current one), the update banner, and the summary of
// the year shown. A pull, F5 or Ctrl+R asks for the summary and the update check again; the
// floating button adds an expense. The year stays as chosen while other destinations show,
// and each year's summary is kept, so stepping back to one costs no request.
class DashboardScreen : public QWidget {
    Q_OBJECT

public:
    // Opens the form of a new expense over the context.
    using NewExpense = std::function<void(QWidget *context)>;
    using Summaries = QueryFamily<int, Summary>;
    using UpdateCheck = Query<std::optional<UpdateInfo>>;

    // Without newExpense there is no floating button.
    DashboardScreen(Summaries &summaries, UpdateCheck &update, Router &router, Clock &clock, NewExpense newExpense = {},
                    QWidget *parent = nullptr);

    int year() const { return m_year; }
    void setYear(int year);
    // Asks for the shown year's summary and the update check again, as a pull does.
    void refresh();

    IconButton *previousYearButton() const { return m_previous; }
    IconButton *nextYearButton() const { return m_next; }
    QLabel *yearLabel() const { return m_yearLabel; }
    UpdateBanner *banner() const { return m_banner; }
    // The body of the summary shown, or null while none is.
    DashboardBody *body() const;
    FloatingActionButton *expenseButton() const { return m_expense; }

private:
    void watchYear();
    void render();
    void showBody(const Summary &summary);
    void showFailure(std::exception_ptr error);

    Summaries &m_summaries;
    UpdateCheck &m_update;
    Router &m_router;
    Clock &m_clock;
    int m_year;
    IconButton *m_previous;
    QLabel *m_yearLabel;
    IconButton *m_next;
    QStackedLayout *m_states;
    QWidget *m_loading;
    QWidget *m_failure = nullptr;
    RefreshScrollArea *m_scroll;
    QVBoxLayout *m_column;
    UpdateBanner *m_banner;
    DashboardBody *m_body = nullptr;
    FloatingActionButton *m_expense = nullptr;
    QueryWatch m_watch;
};

} // namespace mirvo
