/*
 * Builds the dashboard's month card: a stacked bar chart with one column per month of the summary,
 * a legend of the four spending kinds, a divider, and the table of months chosen by
 * dashboard::tableMonths. The constructor builds the columns and the chart's scale in one pass
 * over summary.months, then stacks chart, legend, divider and table in that order. The segment
 * order in columnOf, the colour order in kindColors and the name order in legend must match index
 * by index, since chart and legend pair them only by position.
 */
#include "month_section.h"

#include "core/format.h"
#include "kit/divider.h"
#include "kit/flow_layout.h"
#include "kit/muted_label.h"
#include "kit/stacked_bar_chart.h"
#include "look/colors.h"
#include "look/theme.h"
#include "month_table_row.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Side in pixels of a legend swatch; Swatch fixes its size to this square.
constexpr int kSwatch = 10;

// The kinds of spending, from the bottom of a column up (the chart stacks them so that
// subscriptions end up on top).
const QList<QColor> &kindColors()
{
    // Built once on first use and shared by the chart and every legend; colour i paints segment i
    // of each column.
    static const QList<QColor> colors{QColor::fromRgba(colors::kChartUnplanned), QColor::fromRgba(colors::kChartOneOff),
                                      QColor::fromRgba(colors::kChartRegular),
                                      QColor::fromRgba(colors::kChartSubscription)};
    return colors;
}

// A small coloured square before a kind's name.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor color)
        : m_color(color)
    {
        setFixedSize(kSwatch, kSwatch);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QColor m_color;
};

// Emphasis goes to the current month and a muted label to each later month, but only when the
// summary is of the current year, so a past year's months all keep the default tone. For example,
// with now in March of the same year, March is emphasised and April to December are muted.
StackedBarChart::Column columnOf(const MonthSummary &month, CalendarMonth now, bool currentYear)
{
    StackedBarChart::Column column;
    // Same order as kindColors, so unplanned sits at the bottom and subscriptions on top.
    column.segments = {month.unplanned, month.oneOff, month.regular, month.subscription};
    column.label = dashboard::shortMonthName(int(month.month));
    if (currentYear && month.month == now.month)
        column.labelTone = StackedBarChart::LabelTone::emphasised;
    else if (currentYear && month.month > now.month)
        column.labelTone = StackedBarChart::LabelTone::muted;
    // The month's full name with its total expenses, then its income.
    column.description = {monthName(int(month.month)) + QStringLiteral(": ") + money(month.expenses),
                          QStringLiteral("Έσοδα: ") + money(month.income)};
    return column;
}

} // namespace

MonthSection::MonthSection(const Summary &summary, CalendarMonth now, QWidget *parent)
    : QWidget(parent)
    , m_chart(new StackedBarChart)
    , m_tableMonths(dashboard::tableMonths(summary, now))
{
    const bool currentYear = dashboard::isCurrentYear(summary, now);
    QList<StackedBarChart::Column> columns;
    // The largest monthly expense becomes the chart's full height, so the tallest column fills it;
    // with no months it stays 0.
    qint64 scale = 0;
    for (const MonthSummary &month : summary.months) {
        columns.append(columnOf(month, now, currentYear));
        scale = std::max(scale, month.expenses);
    }
    m_chart->setSeriesColors(kindColors());
    m_chart->setColumns(std::move(columns), scale);
    m_chart->setAccessibleName(tr("Έξοδα ανά μήνα"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_chart);
    layout->addWidget(legend());
    layout->addWidget(new Divider);
    layout->addWidget(table(now, currentYear));
}

// Entries flow onto as many lines as the width allows, 14 pixels apart. The index picks both the
// colour and the name, so kNames must keep the same length and order as kindColors.
QWidget *MonthSection::legend()
{
    static const QStringList kNames{QStringLiteral("Μη προγρ."), QStringLiteral("Εφάπαξ"), QStringLiteral("Πάγια"),
                                    QStringLiteral("Συνδρομές")};
    auto *legend = new QWidget;
    auto *flow = new FlowLayout(legend, 14);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int kind = 0; kind < kNames.size(); ++kind) {
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new Swatch(kindColors().at(kind)));
        row->addWidget(mutedLabel(kNames.at(kind), TextStyle::labelMedium));
        flow->addWidget(item);
    }
    return legend;
}

QWidget *MonthSection::table(CalendarMonth now, bool currentYear)
{
    // With no months to list, a muted sentence takes the table's place.
    if (m_tableMonths.isEmpty())
        return mutedLabel(tr("Δεν υπάρχουν κινήσεις ακόμα."), TextStyle::bodyMedium);
    auto *table = new QWidget;
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const MonthSummary &month : m_tableMonths)
        rows->addWidget(new MonthTableRow(month, currentYear && month.month == now.month));
    return table;
}

} // namespace mirvo
