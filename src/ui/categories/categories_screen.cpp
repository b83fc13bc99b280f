/*
 * Shows the categories grouped by kind and archive state, and rebuilds the whole list whenever the
 * categories or the budgets query changes. Both watches call render. When showStatus reports
 * false, render stops there; otherwise it refills the rows from the cached categories. Each row
 * looks up its budget only if the budgets have loaded. Rows send their presses to the category
 * form or to changeBudget, which awaits BudgetDialog and then saves through Repo.
 */
#include "categories_screen.h"

#include "budget_dialog.h"
#include "category_form.h"
#include "category_row.h"
#include "data/queries.h"
#include "data/repo.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "look/theme.h"
#include "platform/router.h"
#include "ui/elements/list_column.h"
#include "ui/elements/messages.h"
#include "ui/elements/query_states.h"
#include "ui/elements/section_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>

namespace mirvo {

namespace {

constexpr int kListWidth = 720;
constexpr int kRowGap = 8;
// Room at the end of the list, so that the add button never covers the last row.
constexpr int kEndSpace = 96;

// Keeps the categories for which test is true, in their original order.
QList<Category> categoriesWhere(const QList<Category> &categories, const std::function<bool(const Category &)> &test)
{
    QList<Category> chosen;
    std::copy_if(categories.begin(), categories.end(), std::back_inserter(chosen), test);
    return chosen;
}

} // namespace

CategoriesScreen::CategoriesScreen(DataQueries &queries, Repo &repo, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_queries(queries)
    , m_repo(repo)
    , m_states(new QueryStates(queries.categories))
    , m_scroll(new QScrollArea)
    , m_list(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(8, 12, 16, 8);
    auto *back = new IconButton(QStringLiteral("arrow_back"), tr("Πίσω"));
    // The router is captured by reference, so it must outlive this screen.
    connect(back, &IconButton::clicked, this, [&router] { router.back(); });
    titleBar->addWidget(back);
    auto *title = new QLabel(tr("Κατηγορίες & προϋπολογισμοί"));
    title->setFont(Theme::font(TextStyle::titleLarge));
    title->setWordWrap(true);
    titleBar->addWidget(title, 1);
    layout->addLayout(titleBar);

    m_list->setContentsMargins(16, 0, 16, 0);
    m_list->setSpacing(kRowGap);
    // rows() searches the scroll area's widget, so every row must be added to m_list.
    m_scroll->setWidget(listColumn(m_list, kListWidth));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);

    m_states->addWidget(m_scroll);
    layout->addWidget(m_states, 1);

    // Parented to the screen but never added to a layout, so it sits over the list rather than in
    // it.
    auto *add = new FloatingActionButton(QStringLiteral("add"), tr("Νέα κατηγορία"), this);
    connect(add, &FloatingActionButton::clicked, this, [this] { showForm(std::nullopt); });

    // A change in either query rebuilds every row, because each row takes its budget only when it
    // is built.
    m_categoriesWatch = QueryWatch(m_queries.categories, this, [this] { render(); });
    m_budgetsWatch = QueryWatch(m_queries.budgets, this, [this] { render(); });
    render();
}

QList<CategoryRow *> CategoriesScreen::rows() const
{
    return m_scroll->widget()->findChildren<CategoryRow *>();
}

void CategoriesScreen::showForm(std::optional<Category> existing)
{
    CategoryForm::show(this, m_repo, std::move(existing));
}

void CategoriesScreen::editBudget(const Category &category, qint64 currentCents)
{
    // The task is not awaited here; changeBudget itself checks through a QPointer that the screen
    // still exists after each wait.
    changeBudget(category, currentCents);
}

QCoro::Task<> CategoriesScreen::changeBudget(Category category, qint64 currentCents)
{
    // The screen can be destroyed while the dialog is open; self then turns null, and the code
    // below does not touch this.
    QPointer<CategoriesScreen> self = this;
    auto asking = BudgetDialog::ask(this, category.name, currentCents);
    const std::optional<qint64> cents = co_await asking;
    if (!self || !cents)
        co_return;
    // The dialog is closed already, so there is no form to keep busy: the budget button works
    // again at once, and only a failure has something to say.
    try {
        auto setting = m_repo.setBudget(category.id, *cents);
        co_await setting;
    } catch (...) {
        // A failure that arrives after the screen is gone is dropped, since no widget is left to
        // show it on.
        if (self)
            showError(this, std::current_exception());
    }
}

void CategoriesScreen::render()
{
    // When showStatus reports false, the list stays as it is and data() is not read.
    if (!m_states->showStatus())
        return;
    fillList(*m_queries.categories.data());
    m_states->setCurrentWidget(m_scroll);
}

void CategoriesScreen::clearList()
{
    // Deletes each row widget and its layout item. Spacers and the stretch have no widget, and
    // deleting a null pointer does nothing.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void CategoriesScreen::addSection(const QString &title, const QList<Category> &categories)
{
    m_list->addWidget(new SectionTitle(title));
    const Budgets *budgets = m_queries.budgets.data();
    for (const Category &category : categories) {
        // With no budgets data yet, or no entry for this id, the row gets no budget and reads as
        // without one.
        const auto budget
            = budgets && budgets->contains(category.id) ? std::optional(budgets->value(category.id)) : std::nullopt;
        auto *row = new CategoryRow(category, budget);
        connect(row, &CategoryRow::activated, this, [this, category] { showForm(category); });
        connect(row, &CategoryRow::budgetRequested, this,
                [this, category, budget] { editBudget(category, budget.value_or(0)); });
        m_list->addWidget(row);
    }
}

void CategoriesScreen::fillList(const QList<Category> &categories)
{
    // The id is read before clearList deletes the row that holds the focus.
    const auto *focusedRow = qobject_cast<const CategoryRow *>(focusWidget());
    const QString focusedId = focusedRow && focusedRow->hasFocus() ? focusedRow->categoryId() : QString();
    clearList();

    addSection(tr("Έξοδα"), categoriesWhere(categories, [](const Category &category) {
                   return !category.archived && category.isExpense();
               }));
    addSection(tr("Έσοδα"), categoriesWhere(categories, [](const Category &category) {
                   return !category.archived && !category.isExpense();
               }));
    const QList<Category> archived
        = categoriesWhere(categories, [](const Category &category) { return category.archived; });
    if (!archived.isEmpty())
        addSection(tr("Αρχειοθετημένες"), archived);
    m_list->addSpacing(kEndSpace);
    m_list->addStretch(1);

    // A refresh rebuilds the rows; the keyboard stays on the category it was on.
    for (CategoryRow *row : rows()) {
        if (!focusedId.isEmpty() && row->categoryId() == focusedId)
            row->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace mirvo
