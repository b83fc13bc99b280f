#pragma once

#include "data/models.h"
#include "platform/query.h"

#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace mirvo {

class CategoryRow;
class DataQueries;
class QueryStates;
class Repo;
class Router;

// The categories in three sections (expense, income, and archived when there is one), each
// expense category with its monthly budget and a button that sets it. A row opens the category
// form; the add button opens it for a new category. The budgets never hold the screen back:
// until they load, or when they fail, every expense category reads as without budget.
class CategoriesScreen : public QWidget {
    Q_OBJECT

public:
    CategoriesScreen(DataQueries &queries, Repo &repo, Router &router, QWidget *parent = nullptr);

    QList<CategoryRow *> rows() const;
    void showForm(std::optional<Category> existing);
    void editBudget(const Category &category, qint64 currentCents);

private:
    void render();
    void fillList(const QList<Category> &categories);
    void addSection(const QString &title, const QList<Category> &categories);
    void clearList();
    QCoro::Task<> changeBudget(Category category, qint64 currentCents);

    DataQueries &m_queries;
    Repo &m_repo;
    QueryStates *m_states;
    QScrollArea *m_scroll;
    QVBoxLayout *m_list;
    QueryWatch m_categoriesWatch;
    QueryWatch m_budgetsWatch;
};

} // namespace mirvo
