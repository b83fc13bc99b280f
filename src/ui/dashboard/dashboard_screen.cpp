/*
 * Runs the dashboard screen: a title bar with year stepping above a stacked layout that shows a
 * loading ring, a retry view or the scrolled summary for the chosen year. watchYear points a
 * QueryWatch at that year's query and renders at once; render then picks the page from the query's
 * status on every change. Each new summary builds a fresh DashboardBody that takes the old one's
 * place in the column under the update banner, carrying over the scroll offset, the chart's chosen
 * month and the keyboard focus. Clicks on the body's rows become router navigations.
 */
#include "dashboard_screen.h"

#include "dashboard_body.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "kit/progress_ring.h"
#include "kit/refresh_scroll_area.h"
#include "kit/stacked_bar_chart.h"
#include "look/theme.h"
#include "month_section.h"
#include "platform/clock.h"
#include "platform/router.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/query_states.h"
#include "ui/route_names.h"
#include "update_banner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace mirvo {

namespace {

// The control that has the keyboard inside the body, told apart by its kind and by what a
// screen reader calls it (or, without a name, by its place among controls of its kind), so
// that the same control of a body built anew can take the keyboard back.
struct FocusedControl {
    QByteArray kind;
    QString name;
    // Stays -1 when the focused widget is not among the Tab-focusable controls of its kind, so
    // only the name can match it again.
    qsizetype place = -1;
};

QList<QWidget *> focusableOfKind(const QWidget *body, const QByteArray &kind)
{
    QList<QWidget *> found;
    // findChildren looks through all descendants, so controls nested in rows and cards count; only
    // those that take Tab focus and whose class name matches exactly are kept, in the order
    // findChildren gives.
    for (QWidget *candidate : body->findChildren<QWidget *>()) {
        if ((candidate->focusPolicy() & Qt::TabFocus) && kind == candidate->metaObject()->className())
            found.append(candidate);
    }
    return found;
}

std::optional<FocusedControl> focusedControlIn(const QWidget *body)
{
    QWidget *focused = QApplication::focusWidget();
    // Nothing is recorded with no body yet, with no focused widget, or with focus outside the
    // body, such as on the year chevrons.
    if (!body || !focused || !body->isAncestorOf(focused))
        return std::nullopt;
    const QByteArray kind = focused->metaObject()->className();
    return FocusedControl{kind, focused->accessibleName(), focusableOfKind(body, kind).indexOf(focused)};
}

void giveFocusBack(const QWidget *body, const FocusedControl &control)
{
    const QList<QWidget *> candidates = focusableOfKind(body, control.kind);
    // An empty recorded name never matches, so unnamed controls fall back to their place; when
    // several controls share the name, the first one wins.
    const auto named = std::find_if(candidates.begin(), candidates.end(), [&control](const QWidget *candidate) {
        return !control.name.isEmpty() && candidate->accessibleName() == control.name;
    });
    // If no name matches and the place is out of range in the new body, focus is left where it is.
    if (named != candidates.end())
        (*named)->setFocus(Qt::OtherFocusReason);
    else if (control.place >= 0 && control.place < candidates.size())
        candidates.at(control.place)->setFocus(Qt::OtherFocusReason);
}

// Wraps a widget so a stack page centres it both ways instead of stretching it.
QWidget *centred(QWidget *widget)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->addWidget(widget, 0, Qt::AlignCenter);
    return holder;
}

CalendarMonth monthOf(const Clock &clock)
{
    const QDate today = clock.today();
    return {today.year(), today.month()};
}

} // namespace

// The shown year starts at the clock's year; the widgets are created in the initializer list and
// placed in the body below.
DashboardScreen::DashboardScreen(Summaries &summaries, UpdateCheck &update, Router &router, Clock &clock,
                                 NewExpense newExpense, QWidget *parent)
    : QWidget(parent)
    , m_summaries(summaries)
    , m_update(update)
    , m_router(router)
    , m_clock(clock)
    , m_year(clock.today().year())
    , m_previous(new IconButton(QStringLiteral("chevron_left"), tr("Προηγούμενο έτος")))
    , m_yearLabel(new QLabel)
    , m_next(new IconButton(QStringLiteral("chevron_right"), tr("Επόμενο έτος")))
    , m_states(new QStackedLayout)
    , m_loading(centred(new ProgressRing))
    , m_scroll(new RefreshScrollArea)
    , m_column(new QVBoxLayout)
    , m_banner(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(16, 12, 8, 8);
    titleBar->setSpacing(4);
    auto *title = new QLabel(tr("Σύνοψη"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    titleBar->addWidget(title, 1);
    titleBar->addWidget(m_previous);
    m_yearLabel->setFont(Theme::font(TextStyle::titleMedium));
    titleBar->addWidget(m_yearLabel);
    titleBar->addWidget(m_next);
    titleBar->addSpacing(8);
    layout->addLayout(titleBar);
    // The stacked layout takes all the height left under the title bar.
    layout->addLayout(m_states, 1);

    auto *content = new QWidget;
    content->setLayout(m_column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *bannerPlace = new QVBoxLayout;
    bannerPlace->setContentsMargins(16, 8, 16, 0);
    // The banner sits in the scrolled column above the body, so it scrolls with the summary and
    // stays through every body replacement.
    m_banner = new UpdateBanner(m_update, content);
    bannerPlace->addWidget(m_banner);
    m_column->addLayout(bannerPlace);
    m_scroll->setWidget(content);
    // Resizable, so the content follows the scroll area's width and the body's layouts work with
    // that width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_states->addWidget(m_loading);
    m_states->addWidget(m_scroll);

    // The previous chevron is never disabled; only the next one is limited, in watchYear.
    connect(m_previous, &IconButton::clicked, this, [this] { setYear(m_year - 1); });
    connect(m_next, &IconButton::clicked, this, [this] { setYear(m_year + 1); });
    // A pull invalidates both queries instead of building anything here; a change to the summary
    // query reaches the screen through the watch set in watchYear.
    connect(m_scroll, &RefreshScrollArea::refreshRequested, this, [this] {
        m_summaries(m_year).invalidate();
        m_update.invalidate();
    });
    // F5 and Ctrl+R go through refresh(), so on the summary page they act as a pull does.
    addRefreshKeys(this, [this] { refresh(); });
    // An empty function leaves m_expense null, and expenseButton() then returns null.
    if (newExpense) {
        m_expense = new FloatingActionButton(QStringLiteral("add"), tr("Έξοδο"), this, tr("Έξοδο"));
        connect(m_expense, &FloatingActionButton::clicked, this, [this, newExpense] { newExpense(this); });
    }
    watchYear();
}

DashboardBody *DashboardScreen::body() const
{
    // m_body can still point at the last body while the loading or failure page is showing; null
    // is returned then.
    return m_states->currentWidget() == m_scroll ? m_body : nullptr;
}

void DashboardScreen::setYear(int year)
{
    // Stepping to the year already shown does nothing, so no new watch is made.
    if (year == m_year)
        return;
    m_year = year;
    watchYear();
}

void DashboardScreen::refresh()
{
    // On the summary page the request goes through the scroll area's own refresh; on the other
    // pages the queries are invalidated directly.
    if (m_states->currentWidget() == m_scroll) {
        m_scroll->refresh();
    } else {
        m_summaries(m_year).invalidate();
        m_update.invalidate();
    }
}

void DashboardScreen::watchYear()
{
    m_yearLabel->setText(QString::number(m_year));
    // Next is enabled only below the clock's year, read again at every year change, so stepping
    // never goes past the current year.
    m_next->setEnabled(m_year < monthOf(m_clock).year);
    // Assigning a new QueryWatch replaces the previous year's, so only the shown year's changes
    // call render; the direct render covers a query that already holds data.
    m_watch = QueryWatch(m_summaries(m_year), this, [this] { render(); });
    render();
}

void DashboardScreen::render()
{
    const Query<Summary> &query = m_summaries(m_year);
    // Each listed status returns once its page is chosen; any other status leaves the page as it
    // was.
    switch (query.status()) {
    case QueryStatus::Loading:
        m_states->setCurrentWidget(m_loading);
        return;
    case QueryStatus::Error:
        showFailure(query.error());
        return;
    case QueryStatus::Data:
        showBody(*query.data());
        return;
    }
}

void DashboardScreen::showFailure(std::exception_ptr error)
{
    // The new failure page is added and shown before the old one is removed, so the stack never
    // switches to another page in between.
    QWidget *previous = m_failure;
    // The year is captured by value, so a retry invalidates the year that failed even if the user
    // has stepped to another one since.
    const int year = m_year;
    m_failure = new ErrorRetry(error, [this, year] { m_summaries(year).invalidate(); });
    m_states->addWidget(m_failure);
    m_states->setCurrentWidget(m_failure);
    if (previous) {
        m_states->removeWidget(previous);
        previous->deleteLater();
    }
}

void DashboardScreen::showBody(const Summary &summary)
{
    // New figures replace the sections; the view, the keyboard and the chart's chosen month stay
    // where they were.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Focus and the chart's month are read from the old body before it is replaced; with no old
    // body there is no focus to restore and the month is 0.
    const std::optional<FocusedControl> focused = focusedControlIn(m_body);
    const int chosenMonth = m_body ? m_body->months()->chart()->currentColumn() : 0;
    // The clock is read at every render, so a summary rendered after the month turns uses the new
    // month.
    auto *body = new DashboardBody(summary, monthOf(m_clock));
    connect(body, &DashboardBody::subscriptionsRequested, this, [this] { m_router.go(routes::kSubscriptions); });
    connect(body, &DashboardBody::accountsRequested, this, [this] { m_router.go(routes::kAccounts); });
    if (m_body) {
        // replaceWidget keeps the new body at the old one's place, below the banner; the old body
        // is hidden at once and deleted only when control returns to the event loop.
        m_column->replaceWidget(m_body, body);
        m_body->hide();
        m_body->deleteLater();
    } else {
        // The first body gets stretch 1 so it takes the column's spare height.
        m_column->addWidget(body, 1);
    }
    m_body = body;
    m_states->setCurrentWidget(m_scroll);
    // The old offset is set on the new content; the scroll bar clamps it to its range.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    body->months()->chart()->setCurrentColumn(chosenMonth);
    // Focus is given back only if it was inside the old body.
    if (focused)
        giveFocusBack(body, *focused);
}

} // namespace mirvo
