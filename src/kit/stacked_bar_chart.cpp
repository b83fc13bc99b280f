/*
 * Draws a row of equal-width columns, each a stack of value segments standing on a label. Pointer,
 * keyboard and screen readers all share one current-column index. setColumns stores the data
 * together with one scale that maps values to bar height. columnRect and columnAt convert between
 * index and geometry for painting, tooltips and the accessible items. Arrow, Home and End keys
 * move m_current, which drives the focus ring, a tooltip and an accessibility focus event. A
 * factory installed once gives each chart a ChartAccessible, whose column children are created on
 * demand and registered with QAccessible.
 */
#include "stacked_bar_chart.h"

#include "look/theme.h"
#include "paint_helpers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace mirvo {

namespace {

// The 18-unit bar is centred in its column, so a column at the 22-unit minimum width keeps 2 units
// free on each side.
constexpr int kBarWidth = 18;
constexpr double kBarRadius = 3;
constexpr int kMinimumColumnWidth = 22;

// One column as a screen reader sees it: a list item named by the column's description.
// It holds only the chart and its index, so it always reports the chart's current columns.
class ColumnAccessible : public QAccessibleInterface {
public:
    ColumnAccessible(StackedBarChart *chart, int index)
        : m_chart(chart)
        , m_index(index)
    {
    }

    // The index is checked against the chart's current columns on every call, so after setColumns
    // shrinks the list, items past its end report invalid and empty. QPointer becomes null once
    // the chart is destroyed.
    bool isValid() const override { return m_chart && m_index < m_chart->columns().size(); }
    // Returns null: the item has no QObject of its own and exists only through the chart.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_chart ? m_chart->window()->windowHandle() : nullptr; }
    // The parent is the chart's own interface, which the factory below supplies as a
    // ChartAccessible.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_chart.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return m_chart->accessibleNameOf(m_index);
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_chart->columnRect(m_index);
        // The rect is returned in screen coordinates, since accessibility geometry is global.
        return QRect(m_chart->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (isValid()) {
            // Selected follows the current column regardless of focus; focused requires the
            // chart's focus as well.
            state.focused = m_chart->hasFocus() && m_chart->currentColumn() == m_index;
            state.selected = m_chart->currentColumn() == m_index;
        }
        return state;
    }

private:
    QPointer<StackedBarChart> m_chart;
    int m_index;
};

// The chart as a list of its columns.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(StackedBarChart *chart)
        : QAccessibleWidget(chart, QAccessible::List)
    {
    }

    // Each column item stays registered with QAccessible until the chart's interface goes, and is
    // deleted here.
    ~ChartAccessible() override
    {
        for (QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(chart()->columns().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Made once per index and kept: assistive technology holds on to the ids it was given.
        while (int(m_ids.size()) <= index) {
            // Ids are created up to the requested index, so asking for child 5 first also creates
            // 0 to 4. This keeps m_ids in index order for indexOfChild. When the columns shrink,
            // the extra ids stay, and their items report invalid.
            auto *column = new ColumnAccessible(chart(), int(m_ids.size()));
            m_ids.push_back(QAccessible::registerAccessibleInterface(column));
        }
        return QAccessible::accessibleInterface(m_ids[std::size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (std::size_t index = 0; index < m_ids.size(); ++index) {
            if (QAccessible::accessibleInterface(m_ids[index]) == child)
                return int(index);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // columnAt gives -1 outside the chart, and child(-1) returns null.
        return child(chart()->columnAt(chart()->mapFromGlobal(QPoint(x, y))));
    }

    QAccessibleInterface *focusChild() const override
    {
        // currentColumn can be below zero, for example with no columns, which also yields null.
        return chart()->hasFocus() ? child(chart()->currentColumn()) : nullptr;
    }

private:
    StackedBarChart *chart() const { return static_cast<StackedBarChart *>(widget()); }

    mutable std::vector<QAccessible::Id> m_ids;
};

QAccessibleInterface *chartAccessibleFactory(const QString &, QObject *object)
{
    // Only StackedBarChart objects get an interface here; returning null leaves other objects to
    // Qt's other factories.
    if (auto *chart = qobject_cast<StackedBarChart *>(object))
        return new ChartAccessible(chart);
    return nullptr;
}

} // namespace

StackedBarChart::StackedBarChart(QWidget *parent)
    : QWidget(parent)
{
    // A function-local static runs the lambda once, so the first chart created installs the
    // factory and later charts do not.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(chartAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void StackedBarChart::setSeriesColors(QList<QColor> colors)
{
    m_colors = std::move(colors);
    update();
}

void StackedBarChart::setColumns(QList<Column> columns, qint64 scale)
{
    m_columns = std::move(columns);
    // All columns share one scale, so equal values draw equally tall in every column.
    m_scale = scale;
    // The current column is clamped into the new list, becoming -1 when the list is empty. A
    // current index already below zero stays there until focus or a key sets it.
    if (m_current >= m_columns.size())
        m_current = int(m_columns.size()) - 1;
    update();
}

void StackedBarChart::setCurrentColumn(int index)
{
    if (m_columns.isEmpty())
        return;
    // The index is clamped to the list. Left on column 0 asks for -1, clamps to 0 and returns
    // early, so there is no repaint and no event.
    index = std::clamp(index, 0, int(m_columns.size()) - 1);
    if (index == m_current)
        return;
    m_current = index;
    update();
    // Screen readers follow the new column only while the chart has focus. The child comes through
    // the chart's interface, so the event carries the same registered item the reader already
    // holds.
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleInterface *column = QAccessible::queryAccessibleInterface(this)->child(index);
        QAccessibleEvent focus(column, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

QRect StackedBarChart::columnRect(int index) const
{
    if (index < 0 || index >= m_columns.size())
        return {};
    // Edges come from a fractional column width truncated to integers, so each column ends where
    // the next begins and leftover pixels spread across the row. For example, width 100 with 3
    // columns gives widths 33, 33 and 34.
    const double width = double(this->width()) / double(m_columns.size());
    const int left = int(index * width);
    return QRect(left, 0, int((index + 1) * width) - left, kHeight);
}

int StackedBarChart::columnAt(const QPoint &point) const
{
    if (m_columns.isEmpty() || !rect().contains(point))
        return -1;
    // Integer arithmetic: x · count / width, so x 50 in width 100 with 3 columns gives 150 / 100 =
    // 1. The min keeps the result below count, and max(1, width) avoids dividing by zero.
    return std::min(int(point.x() * m_columns.size() / std::max(1, width())), int(m_columns.size()) - 1);
}

double StackedBarChart::segmentHeight(qint64 value) const
{
    // Non-positive values, or a scale below 1, draw nothing. Otherwise height is linear: a value
    // equal to m_scale fills kBarArea, and value 250 at scale 1000 fills a quarter of it.
    if (m_scale < 1 || value <= 0)
        return 0;
    return double(kBarArea) * double(value) / double(m_scale);
}

QString StackedBarChart::accessibleNameOf(int index) const
{
    // The description lines are joined with commas into one spoken name; tooltips join the same
    // lines with newlines.
    return index < 0 || index >= m_columns.size() ? QString()
                                                  : m_columns.at(index).description.join(QStringLiteral(", "));
}

QSize StackedBarChart::sizeHint() const
{
    // Twice the minimum width per column. With no columns, both size hints are 0 wide.
    return {int(m_columns.size()) * 2 * kMinimumColumnWidth, kHeight};
}

QSize StackedBarChart::minimumSizeHint() const
{
    return {int(m_columns.size()) * kMinimumColumnWidth, kHeight};
}

bool StackedBarChart::event(QEvent *event)
{
    // The tooltip is handled here so it names the column under the pointer.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = columnAt(help->pos());
        if (index < 0) {
            // Off the columns, the tip is hidden and the event ignored. The handler still returns
            // true, so QWidget shows no default tooltip.
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing columnRect makes Qt hide the tip once the pointer leaves that column.
            QToolTip::showText(help->globalPos(), m_columns.at(index).description.join(QLatin1Char('\n')), this,
                               columnRect(index));
        }
        return true;
    }
    return QWidget::event(event);
}

void StackedBarChart::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // From -1, this asks for -2, which clamps to column 0.
        setCurrentColumn(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrentColumn(m_current + 1);
        break;
    case Qt::Key_Home:
        setCurrentColumn(0);
        break;
    case Qt::Key_End:
        setCurrentColumn(int(m_columns.size()) - 1);
        break;
    default:
        // Other keys go to QWidget, which ignores them so they reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // The keyboard's counterpart of the pointer's tooltip.
    if (m_current >= 0) {
        // The tip shows even when the key left the column unchanged, so Home on the first column
        // repeats it. With no columns, m_current stays below zero and no tip shows.
        const QRect column = columnRect(m_current);
        QToolTip::showText(mapToGlobal(column.center()), m_columns.at(m_current).description.join(QLatin1Char('\n')),
                           this, column);
    }
}

void StackedBarChart::focusInEvent(QFocusEvent *event)
{
    // The first focus selects column 0 so the ring and screen readers have a target. With no
    // columns, setCurrentColumn returns and nothing changes.
    if (m_current < 0)
        setCurrentColumn(0);
    QWidget::focusInEvent(event);
    // The widget is repainted because the focus ring depends on hasFocus.
    update();
}

void StackedBarChart::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The widget is repainted so the focus ring disappears.
    update();
}

void StackedBarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < m_columns.size(); ++index)
        paintColumn(painter, index);
}

void StackedBarChart::paintColumn(QPainter &painter, int index) const
{
    const ColorScheme &s = Theme::scheme();
    const Column &column = m_columns.at(index);
    const QRect area = columnRect(index);
    // Emphasised labels are ExtraBold. Their height is measured on the final font, so the stack's
    // base moves with it.
    QFont labelFont = Theme::font(TextStyle::labelSmall);
    if (column.labelTone == LabelTone::emphasised)
        labelFont.setWeight(QFont::ExtraBold);
    const int labelHeight = QFontMetrics(labelFont).height();
    // The stack stands on the label, the whole column on the chart's bottom edge.
    const double base = kHeight - labelHeight - kLabelGap;
    const double barLeft = area.center().x() - kBarWidth / 2.0 + 0.5;

    double total = 0;
    for (qint64 value : column.segments)
        total += segmentHeight(value);
    if (total > 0) {
        // The stack's top corners are rounded, its foot square on the baseline.
        QPainterPath stack;
        // The rounded rect extends kBarRadius below the base, which puts its lower rounded corners
        // under the baseline. Intersecting with a rect that ends at the base cuts those corners
        // off, leaving a square foot and a rounded top.
        stack.addRoundedRect(QRectF(barLeft, base - total, kBarWidth, total + kBarRadius), kBarRadius, kBarRadius);
        QPainterPath aboveBase;
        aboveBase.addRect(QRectF(barLeft, base - total, kBarWidth, total));
        painter.save();
        // Segments are clipped to that shape, so whichever segment is on top takes the rounded
        // corners.
        painter.setClipPath(stack.intersected(aboveBase));
        painter.setPen(Qt::NoPen);
        double top = base;
        // Segments stack upward in list order, so segment 0 sits on the baseline.
        for (int segment = 0; segment < column.segments.size(); ++segment) {
            const double height = segmentHeight(column.segments.at(segment));
            // Zero or negative segments are skipped and draw nothing, yet the later segments keep
            // their own colour indexes.
            if (height <= 0)
                continue;
            top -= height;
            // Colours follow the segment's index; an index beyond the series colours uses the
            // outline colour.
            painter.setBrush(segment < m_colors.size() ? m_colors.at(segment) : s.outline());
            painter.drawRect(QRectF(barLeft, top, kBarWidth, height));
        }
        painter.restore();
    }

    painter.setFont(labelFont);
    painter.setPen(column.labelTone == LabelTone::muted ? s.outline() : s.onSurface());
    // The label spans the full column width and sits at the chart's bottom edge, below the gap.
    const QRectF labelRect(area.left(), kHeight - labelHeight, area.width(), labelHeight);
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignBottom, column.label);

    // Only the current column gets the ring, inset one unit from its area with radius 6, and only
    // while keyboard focus is shown.
    if (index == m_current && hasFocus() && paint::showsFocusRing(this))
        paint::focusRing(painter, QRectF(area).adjusted(1, 1, -1, -1), 6);
}

} // namespace mirvo
