#pragma once

#include "data/models.h"

#include <QWidget>

namespace mirvo {

// One line of the month table: the month's name (bold for the month we are in), its expenses,
// its income in green, and at the end its net, signed and bold, red when negative. Drawn as one
// piece, since a year's table would otherwise take four dozen labels; screen readers hear the
// whole line.
class MonthTableRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNameWidth = 92;

    MonthTableRow(const MonthSummary &month, bool isCurrentMonth, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MonthSummary m_month;
    bool m_current;
};

} // namespace mirvo
