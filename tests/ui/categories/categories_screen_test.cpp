/*
 * Drives the categories screen end to end against a fake server. CategoriesFixture serves category
 * and budget lists, opens the screen once its section titles exist, and finds rows by title. It
 * can open the edit form, the create form or a row's budget dialog. outline() flattens the screen
 * into heading and row lines, so a whole layout can be compared at once. The tests then check
 * sectioning, budget lines, the palette pickers, form defaults and the bodies of PUT, POST, PATCH
 * and DELETE requests.
 */
#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "core/format.h"
#include "kit/button.h"
#include "kit/choice_chip.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "kit/segmented_button.h"
#include "kit/switch.h"
#include "ui/categories/budget_dialog.h"
#include "ui/categories/categories_screen.h"
#include "ui/categories/category_form.h"
#include "ui/categories/category_row.h"
#include "ui/categories/palette_picker.h"
#include "ui/elements/section_title.h"
#include "ui/route_names.h"

#include <QScrollArea>
#include <QSet>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Categories and budgets are fetched separately. A budget is written per category under
// kBudgetsPath + "/" + id.
const std::string kCategoriesPath = "/api/v1/categories";
const std::string kBudgetsPath = "/api/v1/budgets";

// One category as the server returns it. archivedAt is a timestamp string when archived and null
// otherwise. The icon and colour defaults can be overridden to test values outside the palettes.
Json categoryJson(const std::string &id, const std::string &name, const std::string &kind, bool archived = false,
                  const std::string &icon = "cart", const std::string &color = "#2b6cb0")
{
    return Json{{"id", id},     {"name", name},   {"kind", kind},
                {"icon", icon}, {"color", color}, {"archivedAt", archived ? Json("2026-01-10T09:00:00Z") : Json()}};
}

// The budget record for one category, in monthly cents.
Json budgetJson(const std::string &categoryId, qint64 cents)
{
    return Json{{"categoryId", categoryId}, {"monthlyCents", cents}};
}

struct CategoriesFixture : AppFixture {
    // Both GET replies are registered, since the screen uses both lists to build its rows.
    explicit CategoriesFixture(const Json &categories = Json::array({categoryJson("c1", "Σούπερ μάρκετ", "expense")}),
                               const Json &budgets = Json::array())
        : AppFixture(true)
    {
        server.on("GET", kCategoriesPath, Reply::data(categories));
        server.on("GET", kBudgetsPath, Reply::data(budgets));
    }

    // The screen counts as ready once at least one section title exists, which is true even when
    // both lists are empty.
    CategoriesScreen *open()
    {
        if (!QTest::qWaitFor([this] { return settledAt(routes::kDashboard); }))
            return nullptr;
        router().go(routes::kCategories);
        if (!QTest::qWaitFor([this] { return screen() && !screen()->findChildren<SectionTitle *>().isEmpty(); }))
            return nullptr;
        return screen();
    }

    CategoriesScreen *screen() const { return pageAs<CategoriesScreen>(); }

    // Matches rows by their exact title text and returns null if none match. The screen must
    // already be open.
    CategoryRow *row(const QString &name) const
    {
        for (CategoryRow *row : screen()->rows()) {
            if (row->titleLabel()->text() == name)
                return row;
        }
        return nullptr;
    }

    // Returns null when no row has that name, and otherwise opens the edit form by keyboard, as
    // the accounts fixture does.
    CategoryForm *openFormOf(const QString &name)
    {
        CategoryRow *target = row(name);
        if (!target)
            return nullptr;
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
        return QTest::qWaitFor([this] { return openForm<CategoryForm>(window.get()) != nullptr; })
            ? openForm<CategoryForm>(window.get())
            : nullptr;
    }

    CategoryForm *openNewForm()
    {
        QTest::mouseClick(screen()->findChild<FloatingActionButton *>(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return openForm<CategoryForm>(window.get()) != nullptr; })
            ? openForm<CategoryForm>(window.get())
            : nullptr;
    }

    // The named row must exist and have a budget button, which only expense rows have.
    BudgetDialog *openBudgetOf(const QString &name)
    {
        QTest::mouseClick(row(name)->budgetButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return openOverlay<BudgetDialog>(window.get()) != nullptr; })
            ? openOverlay<BudgetDialog>(window.get())
            : nullptr;
    }

    // The list from the top: "# heading" for a heading, "name | budget line" for a row.
    QStringList outline() const
    {
        QStringList lines;
        QWidget *content = screen()->findChild<QScrollArea *>()->widget();
        for (QWidget *child : content->findChildren<QWidget *>()) {
            if (auto *heading = qobject_cast<SectionTitle *>(child))
                lines.append(QStringLiteral("# ") + heading->text());
            else if (auto *categoryRow = qobject_cast<CategoryRow *>(child))
                lines.append(categoryRow->titleLabel()->text() + QStringLiteral(" | ") + categoryRow->subtitle());
        }
        return lines;
    }
};

// Returns the index of the single checked chip, -1 when none is checked, and -2 when more than one
// is. With chips 0 and 3 checked, found goes from -1 to 0 and then to -2, and stays -2 after that.
int checkedIndex(PalettePicker *picker)
{
    const QList<ChoiceChip *> &chips = picker->chips();
    int found = -1;
    for (int i = 0; i < chips.size(); ++i) {
        if (isChecked(chips[i]))
            found = found == -1 ? i : -2; // -2: more than one
    }
    return found;
}

} // namespace

class CategoriesScreenTest : public QObject {
    Q_OBJECT

private slots:
    // categories and budgets are serialized JSON lists. outline is the full expected output of
    // CategoriesFixture::outline().
    void sectionsAndBudgetLines_data()
    {
        QTest::addColumn<QByteArray>("categories");
        QTest::addColumn<QByteArray>("budgets");
        QTest::addColumn<QStringList>("outline");
        const auto json
            = [](std::initializer_list<Json> items) { return QByteArray::fromStdString(Json(items).dump()); };
        // Both headings appear even with no categories, and the archived heading appears only when
        // something is archived.
        QTest::addRow("nothing yet") << QByteArray("[]") << QByteArray("[]") << QStringList{"# Έξοδα", "# Έσοδα"};
        QTest::addRow("no income categories")
            << json({categoryJson("c1", "Καφές", "expense")}) << json({budgetJson("c1", 4000)})
            << QStringList{"# Έξοδα",
                           QStringLiteral("Καφές | Προϋπολογισμός ") + money(4000) + QStringLiteral(" / μήνα"),
                           "# Έσοδα"};
        // The "interest" kind is listed under the income heading. Income rows have an empty budget
        // line even though c1 has a budget. The archived expense goes last under its own heading
        // and still shows its 1000-cent budget. Rows keep the server's order within each section.
        QTest::addRow("all three, query order kept")
            << json({categoryJson("c1", "Μισθός", "income"), categoryJson("c2", "Ενοίκιο", "expense"),
                     categoryJson("c3", "Παλιό", "expense", true), categoryJson("c4", "Καφές", "expense"),
                     categoryJson("c5", "Τόκοι", "interest")})
            << json({budgetJson("c3", 1000), budgetJson("c1", 999)})
            << QStringList{"# Έξοδα",
                           "Ενοίκιο | Χωρίς προϋπολογισμό",
                           "Καφές | Χωρίς προϋπολογισμό",
                           "# Έσοδα",
                           "Μισθός | ",
                           "Τόκοι | ",
                           "# Αρχειοθετημένες",
                           QStringLiteral("Παλιό | Προϋπολογισμός ") + money(1000) + QStringLiteral(" / μήνα")};
    }
    void sectionsAndBudgetLines()
    {
        QFETCH(QByteArray, categories);
        QFETCH(QByteArray, budgets);
        CategoriesFixture f(Json::parse(categories.toStdString()), Json::parse(budgets.toStdString()));
        QVERIFY(f.open());
        QFETCH(QStringList, outline);
        QTRY_COMPARE(f.outline(), outline);
    }

    // Income rows have no budget button. An archived expense row still has one.
    void onlyExpenseCategoriesHaveABudgetButton()
    {
        CategoriesFixture f(
            Json::array({categoryJson("c1", "Μισθός", "income"), categoryJson("c2", "Παλιό", "expense", true)}));
        QVERIFY(f.open());
        QTRY_VERIFY(f.row(QStringLiteral("Παλιό")));
        QVERIFY(!f.row(QStringLiteral("Μισθός"))->budgetButton());
        IconButton *button = f.row(QStringLiteral("Παλιό"))->budgetButton();
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Προϋπολογισμός"));
    }

    // When the budget query fails, expense rows read as having no budget and the dialog opens with
    // an empty field, rather than the screen showing an error.
    void aFailedBudgetQueryReadsAsNoBudget()
    {
        CategoriesFixture f(Json::array({categoryJson("c1", "Καφές", "expense")}));
        f.server.on("GET", kBudgetsPath, Reply::error(400, "BAD", "Όχι."));
        QVERIFY(f.open());
        QTRY_COMPARE(f.outline(), (QStringList{"# Έξοδα", "Καφές | Χωρίς προϋπολογισμό", "# Έσοδα"}));
        BudgetDialog *dialog = f.openBudgetOf(QStringLiteral("Καφές"));
        QVERIFY(dialog);
        QCOMPARE(dialog->field()->text(), QString());
    }

    // typed is a null QString when nothing is typed, which is different from an empty string that
    // clears the field. sent is the expected monthlyCents in the PUT, or -1 when nothing is sent.
    void budgetDialog_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("typed"); // null: left as it started
        QTest::addColumn<QString>("close"); // "save", "cancel" or "escape"
        QTest::addColumn<qint64>("sent"); // -1: nothing sent
        // An empty field saves 0, as does cleared or unparseable text. "80,5" becomes 8050 cents,
        // and a current value of 12345 starts as "123,45".
        QTest::addRow("empty saves 0") << qint64(0) << "" << QString() << "save" << qint64(0);
        QTest::addRow("emptied saves 0") << qint64(2500) << "25,00"
                                         << ""
                                         << "save" << qint64(0);
        QTest::addRow("not a number saves 0") << qint64(0) << ""
                                              << "πολλά"
                                              << "save" << qint64(0);
        QTest::addRow("unchanged sends the same") << qint64(12345) << "123,45" << QString() << "save" << qint64(12345);
        QTest::addRow("typed amount") << qint64(0) << ""
                                      << "80,5"
                                      << "save" << qint64(8050);
        QTest::addRow("cancel sends nothing") << qint64(2500) << "25,00"
                                              << "1"
                                              << "cancel" << qint64(-1);
        QTest::addRow("escape sends nothing") << qint64(0) << ""
                                              << "1"
                                              << "escape" << qint64(-1);
    }
    void budgetDialog()
    {
        QFETCH(qint64, current);
        QFETCH(QString, typed);
        QFETCH(QString, close);
        QFETCH(qint64, sent);
        const Json budgets = current ? Json::array({budgetJson("c1", current)}) : Json::array();
        CategoriesFixture f(Json::array({categoryJson("c1", "Σούπερ μάρκετ", "expense")}), budgets);
        f.server.on("PUT", kBudgetsPath + "/c1", Reply::data(Json::object()));
        QVERIFY(f.open());
        if (current)
            QTRY_VERIFY(f.row(QStringLiteral("Σούπερ μάρκετ"))->subtitle().startsWith(QStringLiteral("Προϋπ")));
        BudgetDialog *dialog = f.openBudgetOf(QStringLiteral("Σούπερ μάρκετ"));
        QVERIFY(dialog);
        QCOMPARE(dialog->panel()->accessibleName(), QStringLiteral("Προϋπολογισμός: Σούπερ μάρκετ"));
        QTEST(dialog->field()->text(), "startText");
        QVERIFY(dialog->field()->lineEdit()->hasFocus());
        if (!typed.isNull())
            type(dialog->field(), typed);
        if (close == QLatin1String("save"))
            QTest::keyClick(dialog->field()->lineEdit(), Qt::Key_Return);
        else if (close == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog->field()->lineEdit(), Qt::Key_Escape);
        // The dialog is gone before its request has an answer.
        QVERIFY(!openOverlay<BudgetDialog>(f.window.get()));
        if (sent == -1) {
            QCOMPARE(f.server.count("PUT", kBudgetsPath + "/c1"), 0);
            return;
        }
        QTRY_COMPARE(f.server.count("PUT", kBudgetsPath + "/c1"), 1);
        QCOMPARE(lastBody(f.server, "PUT", kBudgetsPath + "/c1")["monthlyCents"].get<qint64>(), sent);
        // The budgets are fetched again so that the line follows.
        QTRY_COMPARE(f.server.count("GET", kBudgetsPath), 2);
    }

    // A 422 reply to the PUT shows the server's message in the message bar.
    void aRefusedBudgetIsShown()
    {
        CategoriesFixture f;
        f.server.on("PUT", kBudgetsPath + "/c1", Reply::error(422, "INVALID", "Μη έγκυρο ποσό."));
        QVERIFY(f.open());
        BudgetDialog *dialog = f.openBudgetOf(QStringLiteral("Σούπερ μάρκετ"));
        QVERIFY(dialog);
        type(dialog->field(), QStringLiteral("10"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Μη έγκυρο ποσό."));
    }

    // A new category starts as the first kind, with the first chip checked in each picker: 21
    // icons and 17 colours. There is no archive or delete control, and focus starts in the name
    // field. Return in that field submits. The body has four keys with the name trimmed and the
    // first palette icon and colour.
    void newCategoryStartsWithTheFirstChoices()
    {
        CategoriesFixture f;
        f.server.on("POST", kCategoriesPath, Reply::data(categoryJson("c9", "Δώρα", "expense")));
        QVERIFY(f.open());
        CategoryForm *form = f.openNewForm();
        QVERIFY(form);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Νέα κατηγορία"));
        QCOMPARE(form->kindButton()->currentIndex(), 0);
        QCOMPARE(form->iconPicker()->chips().size(), 21);
        QCOMPARE(form->colorPicker()->chips().size(), 17);
        QCOMPARE(checkedIndex(form->iconPicker()), 0);
        QCOMPARE(checkedIndex(form->colorPicker()), 0);
        QVERIFY(!form->archiveSwitch());
        QVERIFY(!form->deleteButton());
        QVERIFY(form->nameField()->lineEdit()->hasFocus());

        type(form->nameField(), QStringLiteral(" Δώρα "));
        QTest::keyClick(form->nameField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.server.count("POST", kCategoriesPath), 1);
        const Json body = lastBody(f.server, "POST", kCategoriesPath);
        QCOMPARE(keysOf(body), (QStringList{"name", "kind", "icon", "color"}));
        QCOMPARE(textOf(body["name"]), QStringLiteral("Δώρα"));
        QCOMPARE(textOf(body["kind"]), QStringLiteral("expense"));
        QCOMPARE(textOf(body["icon"]), QStringLiteral("tag"));
        QCOMPARE(textOf(body["color"]), QStringLiteral("#2f855a"));
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
    }

    // Every chip must take Tab focus and have an accessible name that is non-empty and unique
    // within its picker.
    void chipsAreNamedAndReachedByKeyboard()
    {
        CategoriesFixture f;
        QVERIFY(f.open());
        CategoryForm *form = f.openNewForm();
        QVERIFY(form);
        for (PalettePicker *picker : {form->iconPicker(), form->colorPicker()}) {
            QSet<QString> names;
            for (ChoiceChip *chip : picker->chips()) {
                QVERIFY(chip->focusPolicy() & Qt::TabFocus);
                names.insert(accessibleNameOf(chip));
            }
            QVERIFY(!names.contains(QString()));
            QCOMPARE(names.size(), picker->chips().size());
        }
        // Right moves to the next chip, Space picks it.
        ChoiceChip *first = form->iconPicker()->chips().at(0);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Right);
        ChoiceChip *second = form->iconPicker()->chips().at(1);
        QVERIFY(second->hasFocus());
        QTest::keyClick(second, Qt::Key_Space);
        QCOMPARE(checkedIndex(form->iconPicker()), 1);
        // The second icon chip carries the same value that categoryJson uses as its default icon.
        QCOMPARE(form->iconPicker()->value(), QStringLiteral("cart"));
        // Picking the selected chip again keeps it selected.
        QTest::keyClick(second, Qt::Key_Space);
        QCOMPARE(checkedIndex(form->iconPicker()), 1);
    }

    // When the stored icon and colour match no chip, no chip is checked. Saving without touching
    // the pickers sends the stored values back as they were. An edit body also carries archived,
    // here false.
    void storedChoicesOutsideThePalettesGoBackUnchanged()
    {
        CategoriesFixture f(Json::array({categoryJson("c1", "Ταξίδια", "expense", false, "rocket", "#123456")}));
        f.server.on("PATCH", kCategoriesPath + "/c1", Reply::data(Json::object()));
        QVERIFY(f.open());
        CategoryForm *form = f.openFormOf(QStringLiteral("Ταξίδια"));
        QVERIFY(form);
        QCOMPARE(checkedIndex(form->iconPicker()), -1);
        QCOMPARE(checkedIndex(form->colorPicker()), -1);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("PATCH", kCategoriesPath + "/c1"), 1);
        const Json body = lastBody(f.server, "PATCH", kCategoriesPath + "/c1");
        QCOMPARE(keysOf(body), (QStringList{"name", "kind", "icon", "color", "archived"}));
        QCOMPARE(textOf(body["icon"]), QStringLiteral("rocket"));
        QCOMPARE(textOf(body["color"]), QStringLiteral("#123456"));
        QCOMPARE(body["archived"].get<bool>(), false);
    }

    // Segment 1 switches the kind to income. After the refetch the row moves under the income
    // heading with an empty budget line and no budget button, even though the 5000-cent budget is
    // still being served.
    void switchingAnExpenseToIncomeMovesIt()
    {
        CategoriesFixture f(Json::array({categoryJson("c1", "Επιστροφές", "expense")}),
                            Json::array({budgetJson("c1", 5000)}));
        f.server.on("PATCH", kCategoriesPath + "/c1", Reply::data(Json::object()));
        QVERIFY(f.open());
        CategoryForm *form = f.openFormOf(QStringLiteral("Επιστροφές"));
        QVERIFY(form);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Επιστροφές"));
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Ενημέρωση"));
        QTest::mouseClick(form->kindButton()->segment(1), Qt::LeftButton);
        f.server.on("GET", kCategoriesPath, Reply::data(Json::array({categoryJson("c1", "Επιστροφές", "income")})));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("PATCH", kCategoriesPath + "/c1"), 1);
        QCOMPARE(textOf(lastBody(f.server, "PATCH", kCategoriesPath + "/c1")["kind"]), QStringLiteral("income"));
        QTRY_COMPARE(f.outline(), (QStringList{"# Έξοδα", "# Έσοδα", "Επιστροφές | "}));
        QVERIFY(!f.row(QStringLiteral("Επιστροφές"))->budgetButton());
    }

    // A 409 on DELETE shows the server message. The same form stays open with the name that was
    // typed before deleting.
    void deleteAsksFirstAndAFailureKeepsTheForm()
    {
        CategoriesFixture f;
        f.server.on("DELETE", kCategoriesPath + "/c1", Reply::error(409, "IN_USE", "Δεν διαγράφεται."));
        QVERIFY(f.open());
        CategoryForm *form = f.openFormOf(QStringLiteral("Σούπερ μάρκετ"));
        QVERIFY(form);
        type(form->nameField(), QStringLiteral("Αγορές"));
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(f.window.get())));
        QCOMPARE(dialog->panel()->accessibleName(), QStringLiteral("Διαγραφή κατηγορίας;"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Δεν διαγράφεται."));
        QCOMPARE(f.server.count("DELETE", kCategoriesPath + "/c1"), 1);
        QCOMPARE(openForm<CategoryForm>(f.window.get()), form);
        QCOMPARE(form->nameField()->text(), QStringLiteral("Αγορές"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot in turn.
QTEST_MAIN(CategoriesScreenTest)
#include "categories_screen_test.moc"
