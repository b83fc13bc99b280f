/*
 * Qt Test cases for the application shell, which shows a navigation rail in wide windows and a
 * bottom bar in narrow ones, with the same destinations in both. Each test builds a signed-in
 * AppFixture at some width, waits for "/", then moves through the router or the visible
 * navigation. Checks read the router's location and compare page() against QPointers to earlier
 * pages, so it shows whether a page was kept, reused or destroyed. Other cases cover accessibility
 * actions, back navigation, and what sign-out does to overlays, stacks and the bottom inset.
 */
#include "app_fixture.h"

#include "kit/confirm_dialog.h"
#include "kit/form_sheet.h"
#include "kit/navigation.h"
#include "kit/navigation_item.h"
#include "kit/text_field.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

using namespace mirvo;
using namespace mirvo::test;

class ShellTest : public QObject {
    Q_OBJECT

private:
    static AppShell *shellOf(AppFixture &app) { return app.window->view()->shell(); }

    // Clicks the item in whichever navigation is visible: the rail when shown, otherwise the
    // bottom bar.
    static void choose(AppFixture &app, int index)
    {
        AppShell *shell = shellOf(app);
        NavigationDestinations *navigation
            = shell->rail()->isVisible() ? static_cast<NavigationDestinations *>(shell->rail()) : shell->bar();
        navigation->item(index)->click();
    }

private slots:
    void resizingKeepsTheDestinationAndItsPages()
    {
        AppFixture app(true, 1200);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        app.router().go(QStringLiteral("/settings/categories"));
        QPointer<QWidget> categories = app.page();
        // Index 1 is the transactions destination, left while a settings subpage is open.
        choose(app, 1);
        QPointer<QWidget> transactions = app.page();
        QVERIFY(categories && transactions);

        struct Step {
            int width;
            bool rail;
            bool extended;
            bool labels;
        };
        // The steps show the thresholds: below 800 the bottom bar with labels; from 800 the rail,
        // collapsed and without labels; from 1100 the rail extended with labels.
        for (const Step step :
             {Step{1200, true, true, true}, Step{900, true, false, false}, Step{500, false, false, true},
              Step{1100, true, true, true}, Step{1099, true, false, false}, Step{799, false, false, true},
              Step{800, true, false, false}}) {
            app.window->resize(step.width, 800);
            // Events are processed so the shell can switch navigation for the new width before it
            // is checked.
            QApplication::processEvents();
            AppShell *shell = shellOf(app);
            QCOMPARE(shell->rail()->isVisible(), step.rail);
            QCOMPARE(shell->bar()->isVisible(), !step.rail);
            if (step.rail)
                QCOMPARE(shell->rail()->isExtended(), step.extended);
            NavigationDestinations *shown
                = step.rail ? static_cast<NavigationDestinations *>(shell->rail()) : shell->bar();
            for (int index = 0; index < shown->count(); ++index) {
                NavigationItem *item = shown->item(index);
                QCOMPARE(item->itemLayout() != NavigationItem::Layout::iconOnly, step.labels);
                // Without its label an item still tells its name, on hover and to assistive technology.
                if (!step.labels)
                    QCOMPARE(item->toolTip(), item->text());
            }
            QCOMPARE(app.router().location(), QStringLiteral("/transactions"));
            QCOMPARE(app.page(), transactions.data());
            // The settings subpage left behind is still alive after every resize.
            QVERIFY(categories);
        }
        // Both navigations show transactions selected, even the hidden one.
        QCOMPARE(shellOf(app)->rail()->currentIndex(), 1);
        QCOMPARE(shellOf(app)->bar()->currentIndex(), 1);
    }

    void reselectingSettingsReturnsToItsFirstPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addRow("rail") << 1200;
        QTest::addRow("bottom bar") << 500;
    }
    void reselectingSettingsReturnsToItsFirstPage()
    {
        QFETCH(int, width);
        AppFixture app(true, width);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        app.router().go(QStringLiteral("/settings"));
        QPointer<QWidget> settings = app.page();
        app.router().go(QStringLiteral("/settings/categories"));
        QPointer<QWidget> categories = app.page();

        // Away and back again: the categories page as it was left.
        choose(app, 0);
        choose(app, 4);
        QCOMPARE(app.router().location(), QStringLiteral("/settings/categories"));
        QCOMPARE(app.page(), categories.data());

        // Pressing the current destination again returns to its first page, reusing the earlier
        // settings page.
        choose(app, 4);
        QCOMPARE(app.router().location(), QStringLiteral("/settings"));
        QCOMPARE(app.page(), settings.data());
        // QTRY, because the dropped subpage may be destroyed after the navigation has already
        // happened.
        QTRY_VERIFY(!categories);
    }

    void destinationsShowTheirTitles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::addRow("overview") << 0 << "/"
                                  << "Σύνοψη";
        QTest::addRow("transactions") << 1 << "/transactions"
                                      << "Κινήσεις";
        QTest::addRow("accounts") << 3 << "/accounts"
                                  << "Λογαριασμοί";
        QTest::addRow("settings") << 4 << "/settings"
                                  << "Ρυθμίσεις";
    }
    void destinationsShowTheirTitles()
    {
        QFETCH(int, index);
        QFETCH(QString, location);
        QFETCH(QString, title);
        AppFixture app(true);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        choose(app, index);
        QCOMPARE(app.router().location(), location);
        // The title is read from the rail's item for the chosen index.
        QCOMPARE(shellOf(app)->rail()->item(index)->text(), title);
        // Every page, finished or not, heads itself with its destination's title.
        const QList<QLabel *> labels = app.page()->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&title](QLabel *label) { return label->text() == title; }));
    }

    void everyWayOfActivatingADestinationNavigates_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("way");
        for (const int width : {1200, 900, 500}) {
            // Three widths times four ways give twelve rows, named e.g. "900: Space".
            for (const char *way : {"click", "Space", "toggle action", "press action"})
                QTest::addRow("%d: %s", width, way) << width << QString::fromLatin1(way);
        }
    }
    void everyWayOfActivatingADestinationNavigates()
    {
        QFETCH(int, width);
        QFETCH(QString, way);
        AppFixture app(true, width);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        // Key clicks and focus need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        AppShell *shell = shellOf(app);
        NavigationDestinations *navigation
            = shell->rail()->isVisible() ? static_cast<NavigationDestinations *>(shell->rail()) : shell->bar();
        NavigationItem *settings = navigation->item(4);
        // Clicks land only once the layout has given the item its place.
        QTRY_VERIFY(!settings->visibleRegion().isEmpty());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(settings);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ρυθμίσεις"));
        QVERIFY(accessible->state().checkable);
        // The item is checkable and starts unchecked; after activation it must report checked.
        QVERIFY(!accessible->state().checked);
        if (way == "click") {
            QTest::mouseClick(settings, Qt::LeftButton);
        } else if (way == "Space") {
            settings->setFocus(Qt::TabFocusReason);
            QTest::keyClick(settings, Qt::Key_Space);
        } else {
            // Assistive technology can activate the item through its toggle or press action, each
            // of which must be listed.
            QAccessibleActionInterface *actions = accessible->actionInterface();
            QVERIFY(actions);
            const QString action = way == "toggle action" ? QAccessibleActionInterface::toggleAction()
                                                          : QAccessibleActionInterface::pressAction();
            QVERIFY(actions->actionNames().contains(action));
            actions->doAction(action);
        }
        QCOMPARE(app.router().location(), QStringLiteral("/settings"));
        QVERIFY(app.pageAs<SettingsScreen>());
        QVERIFY(accessible->state().checked);
    }

    void systemBackLeavesCategoriesForSettings_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addRow("Alt+Left") << "Alt+Left";
        QTest::addRow("mouse back button") << "mouse back button";
    }
    void systemBackLeavesCategoriesForSettings()
    {
        QFETCH(QString, way);
        AppFixture app(true);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        app.router().go(QStringLiteral("/settings"));
        QPointer<QWidget> settings = app.page();
        app.router().go(QStringLiteral("/settings/categories"));
        const auto goBack = [&app, &way] {
            if (way == "Alt+Left")
                QTest::keyClick(app.window.get(), Qt::Key_Left, Qt::AltModifier);
            else
                QTest::mouseClick(app.page(), Qt::BackButton, {}, QPoint(20, 200));
        };
        goBack();
        QCOMPARE(app.router().location(), QStringLiteral("/settings"));
        QCOMPARE(app.page(), settings.data());
        // A destination's first page has nothing behind it.
        goBack();
        // A second back from the destination's first page stays where it is.
        QCOMPARE(app.router().location(), QStringLiteral("/settings"));
    }

    // Ending the session closes each open overlay once, with an invalid result that marks it as
    // dismissed.
    void theEndOfTheSessionClosesEveryOverlayAsDismissed()
    {
        AppFixture app(true);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        app.server.on("POST", "/api/v1/auth/logout", Reply::data(Json::object()));
        // A form sheet and a confirm dialog are both open on the page before the logout.
        auto *sheet = new FormSheet(app.page(), QStringLiteral("Νέα κίνηση"), new TextField(QStringLiteral("Ποσό")));
        sheet->open();
        auto *confirmation
            = new ConfirmDialog(app.page(), QStringLiteral("Διαγραφή;"), QString(), QStringLiteral("Διαγραφή"), true);
        confirmation->open();
        QSignalSpy sheetFinished(sheet, &ModalOverlay::finished);
        QSignalSpy confirmationFinished(confirmation, &ModalOverlay::finished);

        runTask(app.container->auth().logout());
        QTRY_VERIFY(app.settledAt(QStringLiteral("/login")));
        QCOMPARE(sheetFinished.count(), 1);
        QVERIFY(!sheetFinished.first().first().isValid());
        QCOMPARE(confirmationFinished.count(), 1);
        QVERIFY(!confirmationFinished.first().first().isValid());
        // After finishing, the overlays are also removed from the window.
        QTRY_VERIFY(app.window->findChildren<ModalOverlay *>().isEmpty());
    }

    void signingOutFromSettingsLandsOnLoginAndBackOnTheDashboard()
    {
        // Width 500 shows the bottom bar, which sets a nonzero bottom inset on the window.
        AppFixture app(true, 500);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        // Message bars keep clear of the bottom bar only while there is one.
        QVERIFY(app.window->property("mirvoBottomInset").toInt() > 0);
        app.server.on("POST", "/api/v1/auth/logout", Reply::data(Json::object()));
        app.router().go(QStringLiteral("/settings/categories"));
        QPointer<QWidget> categories = app.page();
        app.router().go(QStringLiteral("/settings"));
        // The settings stack is left on categories over settings before the logout.
        app.router().go(QStringLiteral("/settings/categories"));
        runTask(app.container->auth().logout());
        QTRY_VERIFY(app.settledAt(QStringLiteral("/login")));
        QTRY_VERIFY(!categories);
        QCOMPARE(app.server.count("POST", "/api/v1/auth/logout"), 1);
        // At login there is no bottom bar, so the inset is zero.
        QCOMPARE(app.window->property("mirvoBottomInset").toInt(), 0);

        app.server.on("POST", "/api/v1/auth/login", Reply::data(tokenJson()));
        runTask(app.container->auth().login(QStringLiteral("maria@example.gr"), QStringLiteral("password-1234")));
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        // Signing in again starts on the dashboard, with the settings stack back to its first page
        // only.
        QCOMPARE(app.router().stack(4), QStringList{"/settings"});
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
