#pragma once

#include "dashboard_rules.h"

#include <QWidget>

namespace mirvo {

class StackedBarChart;

// The year month by month, on one card: the chart of each month's spending by kind with its
// legend, and under a divider the table of the months so far, latest first.
class MonthSection : public QWidget {
    Q_OBJECT

public:
    MonthSection(const Summary &summary, CalendarMonth now, QWidget *parent = nullptr);

    StackedBarChart *chart() const { return m_chart; }
    // The months the table lists, in its order.
    const QList<MonthSummary> &tableMonths() const { return m_tableMonths; }

private:
    QWidget *legend();
    QWidget *table(CalendarMonth now, bool currentYear);

    StackedBarChart *m_chart;
    QList<MonthSummary> m_tableMonths;
};

} // namespace mirvo
