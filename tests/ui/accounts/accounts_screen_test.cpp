/*
 * Drives the accounts screen end to end against a fake server. AccountsFixture starts the
 * signed-in app, serves a chosen account list, waits for the dashboard, routes to the accounts
 * screen and waits until its total tile is visible. Each test then works the tiles, the floating
 * add button, the form sheet, the confirm dialog or the retry widget by mouse or keyboard. It
 * checks what the widgets show and which requests, bodies and counts the server recorded. Slots
 * ending in _data build row tables that the slot of the same name reads with QFETCH and QTEST.
 * open() must succeed before tiles() or the form helpers are used, since they read the current
 * page.
 */
#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "core/format.h"
#include "kit/button.h"
#include "kit/dropdown_field.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "kit/switch.h"
#include "look/colors.h"
#include "look/theme.h"
#include "ui/accounts/account_form.h"
#include "ui/accounts/account_tile.h"
#include "ui/accounts/accounts_screen.h"
#include "ui/elements/date_field.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/money_text.h"
#include "ui/elements/section_title.h"
#include "ui/elements/stat_tile.h"
#include "ui/route_names.h"

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Used as-is for GET and POST, and as the prefix of the per-account PATCH and DELETE paths such as
// kAccountsPath + "/a1".
const std::string kAccountsPath = "/api/v1/accounts";

// Builds one account as the server returns it. The kind is fixed to cash and the opening balance
// to 5000 cents, which the form shows as "50,00". archivedAt is a timestamp string when archived
// and JSON null otherwise, and that choice alone decides whether the screen lists the account as
// active or archived.
Json accountJson(const std::string &id, const std::string &name, qint64 balanceCents, bool archived = false)
{
    return Json{{"id", id},
                {"name", name},
                {"kind", "cash"},
                {"openingBalanceCents", 5000},
                {"openingBalanceDate", "2025-03-05"},
                {"balanceCents", balanceCents},
                {"archivedAt", archived ? Json("2026-01-10T09:00:00Z") : Json()}};
}

// The application signed in and showing the accounts of the list given.
struct AccountsFixture : AppFixture {
    // The GET reply is registered in the body, after AppFixture has already shown the window. A
    // later server.on for the same method and path changes what the next fetch returns, which
    // several tests use to make a refetch see new data.
    explicit AccountsFixture(const Json &accounts = Json::array({accountJson("a1", "Πορτοφόλι", 2500)}))
        : AppFixture(true)
    {
        server.on("GET", kAccountsPath, Reply::data(accounts));
    }

    // Waits for the restored session to land on the dashboard before routing, then treats a
    // visible total tile as the loaded list. Returns null if either qWaitFor runs out of time,
    // which the tests turn into a failure with QVERIFY.
    AccountsScreen *open()
    {
        if (!QTest::qWaitFor([this] { return settledAt(routes::kDashboard); }))
            return nullptr;
        router().go(routes::kAccounts);
        if (!QTest::qWaitFor([this] { return total() != nullptr; }))
            return nullptr;
        return pageAs<AccountsScreen>();
    }

    // Returns null while no accounts screen is current or its total tile is hidden. open() and the
    // failed-load test use this as the sign that the list has loaded.
    StatTile *total() const
    {
        auto *screen = pageAs<AccountsScreen>();
        return screen && screen->totalTile()->isVisible() ? screen->totalTile() : nullptr;
    }

    // The tests take the order findChildren returns as the order on screen: active accounts first,
    // then archived ones.
    QList<AccountTile *> tiles() const
    {
        auto *screen = pageAs<AccountsScreen>();
        return screen ? screen->findChildren<AccountTile *>() : QList<AccountTile *>();
    }

    // Opens the edit form by keyboard, focusing the tile and pressing Return. tileIndex must be
    // within tiles(), because at() does not check the range.
    AccountForm *openFormOf(int tileIndex)
    {
        AccountTile *tile = tiles().at(tileIndex);
        tile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tile, Qt::Key_Return);
        // openForm is called a second time after the wait, because the lambda only reports whether
        // a form exists.
        return QTest::qWaitFor([this] { return openForm<AccountForm>(window.get()) != nullptr; })
            ? openForm<AccountForm>(window.get())
            : nullptr;
    }

    // Opens an empty create form through the screen's floating action button, using the same wait
    // as openFormOf.
    AccountForm *openNewForm()
    {
        auto *add = pageAs<AccountsScreen>()->findChild<FloatingActionButton *>();
        QTest::mouseClick(add, Qt::LeftButton);
        return QTest::qWaitFor([this] { return openForm<AccountForm>(window.get()) != nullptr; })
            ? openForm<AccountForm>(window.get())
            : nullptr;
    }
};

// Collects the text of every section title under the screen. The tests use it to tell whether the
// archived heading is present.
QStringList headingsOf(QWidget *screen)
{
    QStringList headings;
    for (SectionTitle *title : screen->findChildren<SectionTitle *>())
        headings.append(title->text());
    return headings;
}

} // namespace

// Each slot builds a fresh fixture, so no server replies or window state carry over between tests.
class AccountsScreenTest : public QObject {
    Q_OBJECT

private slots:
    // accounts holds the server list as serialized JSON bytes, which can travel through a QTest
    // column. total is the expected tile text formatted by money(). totalInError selects the
    // expected colour. rows lists the tile titles in screen order.
    void totalCountsOnlyActiveAccounts_data()
    {
        QTest::addColumn<QByteArray>("accounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("totalInError");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("archivedHeading");
        const auto list
            = [](std::initializer_list<Json> accounts) { return QByteArray::fromStdString(Json(accounts).dump()); };
        // An empty list still shows a total of money(0) in green and no archived heading.
        QTest::addRow("no accounts") << QByteArray("[]") << money(0) << false << QStringList() << false;
        // 10000 + (-10000) = 0 cents. A total of exactly zero counts as not negative, so it is
        // shown in the income green rather than the error colour.
        QTest::addRow("exactly zero is green")
            << list({accountJson("a1", "Τράπεζα", 10000), accountJson("a2", "Κάρτα", -10000)}) << money(0) << false
            << QStringList{"Τράπεζα", "Κάρτα"} << false;
        // A single cent below zero is enough to switch the total to the error colour.
        QTest::addRow("below zero") << list({accountJson("a1", "Κάρτα", -1)}) << money(-1) << true
                                    << QStringList{"Κάρτα"} << false;
        // The archived -90000 is left out of the sum, so the total is just 123456. Its tile still
        // appears, after the active one, even though it comes first in the server list.
        QTest::addRow("archived listed apart, not counted")
            << list({accountJson("a1", "Παλιά", -90000, true), accountJson("a2", "Μισθοδοσία", 123456)})
            << money(123456) << false << QStringList{"Μισθοδοσία", "Παλιά"} << true;
    }
    void totalCountsOnlyActiveAccounts()
    {
        QFETCH(QByteArray, accounts);
        AccountsFixture f(Json::parse(accounts.toStdString()));
        AccountsScreen *screen = f.open();
        QVERIFY(screen);
        QCOMPARE(screen->totalTile()->value(), f.total()->value());
        QTEST(screen->totalTile()->value(), "total");
        QFETCH(bool, totalInError);
        // The colour rule under test: error colour for a negative total, otherwise the income
        // green.
        const QColor expected = totalInError ? Theme::scheme().error() : QColor::fromRgba(colors::kIncomeGreen);
        // An unset colour becomes an invalid QColor, so the comparison fails rather than
        // dereferencing an empty optional.
        QCOMPARE(screen->totalTile()->valueColor().value_or(QColor()), expected);
        QStringList rows;
        for (AccountTile *tile : f.tiles())
            rows.append(tile->titleLabel()->text());
        QTEST(rows, "rows");
        QFETCH(bool, archivedHeading);
        QCOMPARE(headingsOf(screen).contains(QStringLiteral("Αρχειοθετημένοι")), archivedHeading);
    }

    // A negative balance is drawn in the error colour. An archived account's name is drawn in the
    // outline colour, and an active name is not. The subtitle joins the kind label with the
    // opening date and the 5000-cent opening balance from accountJson.
    void archivedNameIsDimmedAndNegativeBalanceInError()
    {
        AccountsFixture f(Json::array({accountJson("a1", "Κάρτα", -4200), accountJson("a2", "Παλιά", 100, true)}));
        QVERIFY(f.open());
        const QList<AccountTile *> tiles = f.tiles();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0]->balance()->palette().color(QPalette::WindowText), Theme::scheme().error());
        QCOMPARE(tiles[1]->titleLabel()->palette().color(QPalette::WindowText), Theme::scheme().outline());
        QVERIFY(tiles[0]->titleLabel()->palette().color(QPalette::WindowText) != Theme::scheme().outline());
        QCOMPARE(tiles[0]->subtitle(), QStringLiteral("Μετρητά · από 5 Μαρ: ") + money(5000));
    }

    // A create form starts with the bank kind, an opening amount of 0 and today's date from the
    // test clock. It has no archive switch or delete button. The name typed with surrounding
    // spaces is sent trimmed, and a create body carries exactly four keys with no archived flag.
    void newAccountStartsAsBankWithZeroTodayAndNoArchive()
    {
        AccountsFixture f;
        f.server.on("POST", kAccountsPath, Reply::data(accountJson("a9", "Ταμιευτήριο", 0)));
        QVERIFY(f.open());
        AccountForm *form = f.openNewForm();
        QVERIFY(form);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Νέος λογαριασμός"));
        QCOMPARE(form->kindField()->text(), QStringLiteral("Τράπεζα"));
        QCOMPARE(form->openingField()->text(), QStringLiteral("0"));
        // TestClock gives a fixed today, so the form's date and the date in the sent body can both
        // be compared with this one string.
        const QString today = isoOf(f.container->clock().today());
        QCOMPARE(form->dateField()->dateText(), today);
        QVERIFY(!form->archiveSwitch());
        QVERIFY(!form->deleteButton());
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Αποθήκευση"));

        type(form->nameField(), QStringLiteral("  Ταμιευτήριο  "));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("POST", kAccountsPath), 1);
        const Json body = lastBody(f.server, "POST", kAccountsPath);
        QCOMPARE(keysOf(body), (QStringList{"name", "kind", "openingBalanceCents", "openingBalanceDate"}));
        QCOMPARE(textOf(body["name"]), QStringLiteral("Ταμιευτήριο"));
        QCOMPARE(textOf(body["kind"]), QStringLiteral("bank"));
        QCOMPARE(body["openingBalanceCents"].get<qint64>(), 0);
        QCOMPARE(textOf(body["openingBalanceDate"]), today);
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        // The repository dropped the list: it is fetched again.
        QTRY_COMPARE(f.server.count("GET", kAccountsPath), 2);
    }

    // sentCents holds the cents expected in the POST body, or -1 when validation must block the
    // request. The error columns hold the text expected under each field, empty for none.
    void fieldRulesStopTheSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("openingError");
        QTest::addColumn<qint64>("sentCents"); // -1: nothing sent
        const QString enterName = QStringLiteral("Βάλε όνομα");
        const QString enterAmount = QStringLiteral("Βάλε ποσό (μπορεί και 0)");
        // A name of only spaces trims to empty and fails, even though the amount "0" is valid.
        QTest::addRow("spaces only") << "   "
                                     << "0" << enterName << "" << qint64(-1);
        QTest::addRow("empty amount") << "Κάρτα"
                                      << ""
                                      << "" << enterAmount << qint64(-1);
        // Text that does not parse as a number gets the same message as an empty amount.
        QTest::addRow("not an amount") << "Κάρτα"
                                       << "δέκα"
                                       << "" << enterAmount << qint64(-1);
        QTest::addRow("both wrong") << ""
                                    << "x" << enterName << enterAmount << qint64(-1);
        // Amounts are read with a comma as the decimal mark and a dot for grouping: "-12,50"
        // becomes -1250 cents and "1.234,56" becomes 123456 cents. A negative opening balance is
        // allowed.
        QTest::addRow("negative") << "Κάρτα"
                                  << "-12,50"
                                  << ""
                                  << "" << qint64(-1250);
        QTest::addRow("grouped") << "Κάρτα"
                                 << "1.234,56"
                                 << ""
                                 << "" << qint64(123456);
    }
    // Types both fields into a new form and clicks save, then checks the error texts straight
    // away, with no waiting. That only works because validation runs synchronously on the click.
    void fieldRulesStopTheSave()
    {
        QFETCH(qint64, sentCents);
        AccountsFixture f;
        f.server.on("POST", kAccountsPath, Reply::data(accountJson("a9", "Κάρτα", 0)));
        QVERIFY(f.open());
        AccountForm *form = f.openNewForm();
        QVERIFY(form);
        QFETCH(QString, name);
        QFETCH(QString, opening);
        type(form->nameField(), name);
        type(form->openingField(), opening);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTEST(form->nameField()->errorText(), "nameError");
        QTEST(form->openingField()->errorText(), "openingError");
        if (sentCents == -1) {
            // The checks run before anything starts: a save under way would show busy now.
            QVERIFY(!form->isBusy());
            QCOMPARE(f.server.count("POST", kAccountsPath), 0);
            return;
        }
        QTRY_COMPARE(f.server.count("POST", kAccountsPath), 1);
        QCOMPARE(lastBody(f.server, "POST", kAccountsPath)["openingBalanceCents"].get<qint64>(), sentCents);
    }

    // Editing shows the account name as the sheet title and the update label on the button. The
    // opening balance of 5000 cents appears as "50,00". The archive switch is toggled with Space
    // from the keyboard. The PATCH body has five keys ending in archived, and it keeps the stored
    // opening date.
    void editingSendsArchivedLastAndMovesTheAccount()
    {
        AccountsFixture f(Json::array({accountJson("a1", "Πορτοφόλι", 2500)}));
        f.server.on("PATCH", kAccountsPath + "/a1", Reply::data(accountJson("a1", "Πορτοφόλι", 2500, true)));
        QVERIFY(f.open());
        AccountForm *form = f.openFormOf(0);
        QVERIFY(form);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Πορτοφόλι"));
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Ενημέρωση"));
        QCOMPARE(form->kindField()->text(), QStringLiteral("Μετρητά"));
        QCOMPARE(form->openingField()->text(), QStringLiteral("50,00"));
        QVERIFY(form->archiveSwitch());
        QVERIFY(!form->archiveSwitch()->isChecked());
        form->archiveSwitch()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->archiveSwitch(), Qt::Key_Space);
        QVERIFY(form->archiveSwitch()->isChecked());

        // The server now lists it as archived.
        f.server.on("GET", kAccountsPath, Reply::data(Json::array({accountJson("a1", "Πορτοφόλι", 2500, true)})));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("PATCH", kAccountsPath + "/a1"), 1);
        const Json body = lastBody(f.server, "PATCH", kAccountsPath + "/a1");
        QCOMPARE(keysOf(body), (QStringList{"name", "kind", "openingBalanceCents", "openingBalanceDate", "archived"}));
        QCOMPARE(body["archived"].get<bool>(), true);
        QCOMPARE(textOf(body["openingBalanceDate"]), QStringLiteral("2025-03-05"));
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        // The refetched list holds only the now-archived account, so the archived heading appears
        // and the total drops to money(0).
        QTRY_VERIFY(headingsOf(f.page()).contains(QStringLiteral("Αρχειοθετημένοι")));
        QCOMPARE(f.pageAs<AccountsScreen>()->totalTile()->value(), money(0));
    }

    // A 409 reply shows the server's message in the message bar.
    void aFailedSaveKeepsTheInput()
    {
        AccountsFixture f;
        f.server.on("PATCH", kAccountsPath + "/a1", Reply::error(409, "NAME_TAKEN", "Υπάρχει ήδη λογαριασμός."));
        QVERIFY(f.open());
        AccountForm *form = f.openFormOf(0);
        QVERIFY(form);
        type(form->nameField(), QStringLiteral("Κοινός"));
        type(form->openingField(), QStringLiteral("-3"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Υπάρχει ήδη λογαριασμός."));
        QTRY_VERIFY(!form->isBusy());
        // Comparing pointers proves the same form instance stays open, rather than being replaced,
        // with its typed text intact and save enabled again.
        QCOMPARE(openForm<AccountForm>(f.window.get()), form);
        QCOMPARE(form->nameField()->text(), QStringLiteral("Κοινός"));
        QCOMPARE(form->openingField()->text(), QStringLiteral("-3"));
        QVERIFY(form->saveButton()->isEnabled());
    }

    // Three paths: cancel in the confirm dialog, confirm with a successful delete, and confirm
    // with a server error.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("serverRefuses");
        QTest::addRow("cancelled") << false << false;
        QTest::addRow("confirmed") << true << false;
        QTest::addRow("confirmed, refused") << true << true;
    }
    // The delete button only opens a confirm dialog. Cancelling keeps the form and sends no
    // DELETE. Confirming sends exactly one. A refusal shows the server message and keeps the form,
    // and success closes the sheet.
    void deleteAsksFirst()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, serverRefuses);
        AccountsFixture f;
        f.server.on("DELETE", kAccountsPath + "/a1",
                    serverRefuses ? Reply::error(500, "INTERNAL", "Δεν έγινε.") : Reply::data(Json::object()));
        QVERIFY(f.open());
        AccountForm *form = f.openFormOf(0);
        QVERIFY(form);
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        // The assignment inside QTRY_VERIFY keeps the found dialog for the checks below. The extra
        // parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(f.window.get())));
        QCOMPARE(dialog->panel()->accessibleName(), QStringLiteral("Διαγραφή λογαριασμού;"));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Διαγραφή"));
        QTest::mouseClick(confirmed ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        if (!confirmed) {
            QTRY_VERIFY(!openOverlay<ConfirmDialog>(f.window.get()));
            QCOMPARE(openForm<AccountForm>(f.window.get()), form);
            QCOMPARE(f.server.count("DELETE", kAccountsPath + "/a1"), 0);
            return;
        }
        QTRY_COMPARE(f.server.count("DELETE", kAccountsPath + "/a1"), 1);
        if (serverRefuses) {
            QTRY_COMPARE(f.messageBarText(), QStringLiteral("Δεν έγινε."));
            QCOMPARE(openForm<AccountForm>(f.window.get()), form);
        } else {
            QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        }
    }

    // Keys and modifiers are stored as int, because the column type must be registered with the
    // meta-type system. The test casts them back to Qt::Key and Qt::KeyboardModifiers.
    void keysRefreshAsThePullDoes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::addRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
    }
    // After open there has been exactly one GET. The window is activated and awaited before the
    // key goes to a focused tile. A second GET shows that the key started a refetch.
    void keysRefreshAsThePullDoes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        AccountsFixture f;
        QVERIFY(f.open());
        QCOMPARE(f.server.count("GET", kAccountsPath), 1);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        AccountTile *tile = f.tiles().at(0);
        tile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tile, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(f.server.count("GET", kAccountsPath), 2);
    }

    // The first GET fails with 400, so the screen shows an ErrorRetry instead of a list. The reply
    // is then swapped for a good list, and pressing Space on the retry button loads one tile and
    // the total.
    void aFailedLoadOffersARetry()
    {
        AccountsFixture f;
        f.server.on("GET", kAccountsPath, Reply::error(400, "BAD", "Δεν φορτώθηκαν."));
        // open() cannot be used here, because it waits for the total tile, which is not shown
        // while the load has failed.
        QTRY_VERIFY(f.settledAt(routes::kDashboard));
        f.router().go(routes::kAccounts);
        ErrorRetry *failure = nullptr;
        QTRY_VERIFY((failure = f.page()->findChild<ErrorRetry *>()) && failure->isVisible());
        f.server.on("GET", kAccountsPath, Reply::data(Json::array({accountJson("a1", "Πορτοφόλι", 2500)})));
        QTest::keyClick(failure->retryButton(), Qt::Key_Space);
        QTRY_COMPARE(f.tiles().size(), 1);
        QVERIFY(f.total());
    }

    // Builds screens directly from the container's parts, without the router. With a
    // transaction-form callback the title bar has exactly two icon buttons, transfer then income,
    // and each click passes its TxType. Without a callback there are none.
    void titleBarOpensTheTransactionFormOnlyWhenThereIsOne()
    {
        AccountsFixture f;
        QList<TxType> opened;
        AccountsScreen withForm(f.container->queries(), f.container->repo(), f.container->clock(),
                                [&opened](QWidget *, TxType type) { opened.append(type); });
        const QList<IconButton *> buttons = withForm.findChildren<IconButton *>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->toolTip(), QStringLiteral("Μεταφορά"));
        QCOMPARE(buttons[1]->toolTip(), QStringLiteral("Έσοδο"));
        buttons[0]->click();
        buttons[1]->click();
        QVERIFY(opened == (QList<TxType>{TxType::transfer, TxType::income}));

        AccountsScreen withoutForm(f.container->queries(), f.container->repo(), f.container->clock());
        QVERIFY(withoutForm.findChildren<IconButton *>().isEmpty());
    }
};

// QTEST_MAIN creates the application object that the fixture's window needs and runs every private
// slot in turn.
QTEST_MAIN(AccountsScreenTest)
#include "accounts_screen_test.moc"
