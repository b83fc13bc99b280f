/*
 * Builds the gallery scenes for the categories screen from the shared records container: the plain
 * screen, its category form for a new or existing category, and a budget edit. Each overlay is
 * started on a zero-delay timer after the screen is put in a window.
 */
#include "gallery.h"
#include "records_fixture.h"

#include "app/container.h"
#include "ui/categories/categories_screen.h"

#include <QTimer>

namespace mirvo::gallery {
namespace {

CategoriesScreen *categoriesScreen()
{
    Container &c = recordsContainer();
    return new CategoriesScreen(c.queries(), c.repo(), c.router());
}

// Returns a reference into the fixture's category list, so index must lie within that list.
const Category &fixtureCategory(int index)
{
    return recordsContainer().queries().categories.data()->at(index);
}

QWidget *withForm(std::optional<Category> category)
{
    CategoriesScreen *screen = categoriesScreen();
    // Deferred with a zero-delay timer so it runs only after inWindow has wrapped the screen.
    QTimer::singleShot(0, screen, [screen, category] { screen->showForm(category); });
    return inWindow(screen);
}

QWidget *withBudget()
{
    CategoriesScreen *screen = categoriesScreen();
    // Opens the budget editor for the fixture's first category with a fixed amount, also on the
    // next event-loop turn.
    QTimer::singleShot(0, screen, [screen] { screen->editBudget(fixtureCategory(0), 45000); });
    return inWindow(screen);
}

} // namespace

std::vector<Scene> categoriesScenes()
{
    return {
        {QStringLiteral("categories"), [] { return static_cast<QWidget *>(categoriesScreen()); }, 1000},
        {QStringLiteral("categories-form-new"), [] { return withForm(std::nullopt); }, 1000},
        {QStringLiteral("categories-form-edit"), [] { return withForm(fixtureCategory(1)); }, 1000},
        {QStringLiteral("categories-budget"), withBudget, 700},
    };
}

} // namespace mirvo::gallery
