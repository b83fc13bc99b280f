/*
 * Builds a category's list row from its icon, colour and name, and adds a budget subtitle and a
 * budget button for expense categories only.
 */
#include "category_row.h"

#include "core/format.h"
#include "kit/icon_badge.h"
#include "kit/icon_button.h"
#include "ui/elements/record_look.h"

namespace mirvo {

namespace {

QString budgetLine(std::optional<qint64> budgetCents)
{
    if (!budgetCents)
        return QObject::tr("Χωρίς προϋπολογισμό");
    return QObject::tr("Προϋπολογισμός ") + money(*budgetCents) + QObject::tr(" / μήνα");
}

} // namespace

CategoryRow::CategoryRow(const Category &category, std::optional<qint64> budgetCents, QWidget *parent)
    : RecordRow(new IconBadge(iconFor(category.icon), colorOf(category.color)), category.name, parent)
    , m_categoryId(category.id)
{
    // Income rows end here, with no subtitle and m_budgetButton left null.
    if (!category.isExpense())
        return;
    setSubtitle(budgetLine(budgetCents));
    m_budgetButton = new IconButton(QStringLiteral("savings"), tr("Προϋπολογισμός"));
    // Every row has one: the reader names the category too.
    m_budgetButton->setAccessibleName(tr("Προϋπολογισμός: ") + category.name);
    // The click is only forwarded as budgetRequested; the screen decides which budget to edit.
    connect(m_budgetButton, &IconButton::clicked, this, &CategoryRow::budgetRequested);
    setTrailing(m_budgetButton);
}

} // namespace mirvo
