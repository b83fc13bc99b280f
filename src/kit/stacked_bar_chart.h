#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace mirvo {

// A column chart whose columns are stacks of coloured segments, each column labelled under
// its stack. The whole chart is one control: Tab reaches it, Left and Right (Home, End) move
// between columns, and a screen reader hears each column by its description, as an item of a
// list. Holding the pointer over a column shows the description as a tooltip.
class StackedBarChart : public QWidget {
    Q_OBJECT

public:
    enum class LabelTone { plain, emphasised, muted };

    struct Column {
        // From the bottom of the stack up; a segment's colour is the series colour of its index.
        QList<qint64> segments;
        QString label;
        LabelTone labelTone = LabelTone::plain;
        // Lines of the tooltip; joined, the accessible name of the column.
        QStringList description;
    };

    static constexpr int kHeight = 160;
    static constexpr int kBarArea = 130; // a column of value equal to the scale is this tall
    static constexpr int kLabelGap = 4;

    explicit StackedBarChart(QWidget *parent = nullptr);

    // The colours of the segments, from the bottom of a stack up.
    void setSeriesColors(QList<QColor> colors);
    // Below a scale of 1 no bars are drawn, only the labels.
    void setColumns(QList<Column> columns, qint64 scale);

    const QList<Column> &columns() const { return m_columns; }
    qint64 scale() const { return m_scale; }
    // The column the keyboard is on, -1 before it reached one.
    int currentColumn() const { return m_current; }
    void setCurrentColumn(int index);
    // The column under a point of the widget, -1 between or outside the columns.
    int columnAt(const QPoint &point) const;
    QRect columnRect(int index) const;
    // The height in units of a segment's value, as drawn.
    double segmentHeight(qint64 value) const;
    QString accessibleNameOf(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintColumn(QPainter &painter, int index) const;

    QList<QColor> m_colors;
    QList<Column> m_columns;
    qint64 m_scale = 0;
    int m_current = -1;
};

} // namespace mirvo
