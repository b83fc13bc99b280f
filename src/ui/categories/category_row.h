#pragma once

#include "data/models.h"
#include "ui/elements/record_row.h"

#include <optional>

namespace mirvo {

class IconButton;

// One category of the list: its icon in its colour and its name; an expense category also
// shows its monthly budget, or that it has none, and a button that edits that budget.
class CategoryRow : public RecordRow {
    Q_OBJECT

public:
    // budgetCents: the category's monthly budget, none when it has none.
    CategoryRow(const Category &category, std::optional<qint64> budgetCents, QWidget *parent = nullptr);

    const QString &categoryId() const { return m_categoryId; }
    // Null for an income category.
    IconButton *budgetButton() const { return m_budgetButton; }

signals:
    void budgetRequested();

private:
    QString m_categoryId;
    IconButton *m_budgetButton = nullptr;
};

} // namespace mirvo
