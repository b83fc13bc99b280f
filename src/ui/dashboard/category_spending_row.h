#pragma once

#include "dashboard_rules.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace mirvo {

// One category of the year's spending: its badge, its name over a bar whose length is its
// share of the largest spending, the year's total at the end, and, when a budget line is
// given, this month's use of the budget under the bar in the colour of that use.
class CategorySpendingRow : public QWidget {
    Q_OBJECT

public:
    struct BudgetLine {
        QString text;
        BudgetUse use = BudgetUse::within;
    };

    // fill: 0 to 1, the share of the bar drawn.
    CategorySpendingRow(const CategorySummary &category, double fill, std::optional<BudgetLine> budget,
                        QWidget *parent = nullptr);

    QString name() const { return m_category.name; }
    double fill() const { return m_fill; }
    const std::optional<BudgetLine> &budget() const { return m_budget; }
    static QColor colorOf(BudgetUse use);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CategorySummary m_category;
    double m_fill;
    std::optional<BudgetLine> m_budget;
};

} // namespace mirvo
