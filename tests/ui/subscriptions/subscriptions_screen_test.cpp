/*
 * Drives the subscriptions page end to end against a fake server. Each test builds a signed-in
 * window whose GET replies for subscriptions, accounts and categories are set before it navigates,
 * then reads back the tiles, totals, headings and form. The helpers in the anonymous namespace
 * build server records and flatten the screen into string lists that are easy to compare. Form
 * tests open a tile with Return or the add button, type into fields, and press save or delete with
 * Space. They then inspect the requests the fake server recorded. Waiting macros are used wherever
 * replies may arrive in either order, since accounts and categories are queries of their own.
 */
#include "core/format.h"
#include "kit/button.h"
#include "kit/dropdown_field.h"
#include "kit/floating_action_button.h"
#include "kit/text_field.h"
#include "ui/app_fixture.h"
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/elements/empty_state.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/section_title.h"
#include "ui/elements/stat_tile.h"
#include "ui/route_names.h"
#include "ui/subscriptions/delete_charges_dialog.h"
#include "ui/subscriptions/subscription_form.h"
#include "ui/subscriptions/subscription_tile.h"
#include "ui/subscriptions/subscriptions_screen.h"

#include <QLineEdit>
#include <QtTest>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Builds a subscription record in the shape the server returns. amountCents is the amount per
// charge: with intervalMonths 3 and monthlyCents 1299 it is 3897. Active records get a next charge
// date and no cancel date, and cancelled ones the reverse. daysUntilNext is a Json so that a test
// can pass null.
Json subscriptionJson(const std::string &id, const std::string &name, bool active, Json daysUntilNext,
                      qint64 intervalMonths = 1, qint64 monthlyCents = 1000)
{
    return Json{{"id", id},
                {"name", name},
                {"amountCents", monthlyCents * intervalMonths},
                {"intervalMonths", intervalMonths},
                {"firstChargeDate", "2025-01-10"},
                {"nextChargeDate", active ? Json("2025-12-10") : Json(nullptr)},
                {"cancelledAt", active ? Json(nullptr) : Json("2025-11-30")},
                {"accountId", "acc-bank"},
                {"categoryId", "cat-fun"},
                {"notes", nullptr},
                {"active", active},
                {"monthlyCents", monthlyCents},
                {"daysUntilNext", daysUntilNext}};
}

// Account record with zero balances. archived fills archivedAt, which the form tests rely on to
// leave the account out of a new form's choices.
Json accountJson(const std::string &id, const std::string &name, bool archived = false)
{
    return Json{{"id", id},
                {"name", name},
                {"kind", "bank"},
                {"openingBalanceCents", 0},
                {"openingBalanceDate", "2025-01-01"},
                {"balanceCents", 0},
                {"archivedAt", archived ? Json("2025-06-01T10:00:00Z") : Json(nullptr)}};
}

// Category record. Its kind and archived flag decide whether it is offered in the form: only an
// unarchived expense category is, as the new-subscription test counts.
Json categoryJson(const std::string &id, const std::string &name, const std::string &kind, bool archived = false)
{
    return Json{{"id", id},           {"name", name},
                {"kind", kind},       {"icon", "movie"},
                {"color", "#ff0000"}, {"archivedAt", archived ? Json("2025-06-01T10:00:00Z") : Json(nullptr)}};
}

// The signed-in window on the subscriptions page, with two accounts (the second archived) and
// expense and income categories.
struct SubscriptionsApp : AppFixture {
    // The three GET replies are registered before the wait for the dashboard to settle; only after
    // the window is active does it move to the subscriptions route.
    explicit SubscriptionsApp(Json subscriptions, int width = 1200)
        : AppFixture(true, width)
    {
        server.on("GET", "/api/v1/subscriptions", Reply::data(std::move(subscriptions)));
        // Three accounts in this order, with acc-old in the middle archived. A new form therefore
        // offers two, and a form for a subscription that uses acc-old offers three.
        server.on(
            "GET", "/api/v1/accounts",
            Reply::data(Json::array({accountJson("acc-bank", "Τράπεζα"), accountJson("acc-old", "Παλιά κάρτα", true),
                                     accountJson("acc-cash", "Μετρητά")})));
        // Of these, only cat-fun is an unarchived expense category, so it is the one choice a new
        // form lists.
        server.on("GET", "/api/v1/categories",
                  Reply::data(Json::array({categoryJson("cat-fun", "Ψυχαγωγία", "expense"),
                                           categoryJson("cat-gone", "Παλιά", "expense", true),
                                           categoryJson("cat-pay", "Μισθός", "income")})));
        QTRY_VERIFY(settledAt(routes::kDashboard));
        // Shortcuts and the sheet's focus need the window to be the active one.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        router().go(routes::kSubscriptions);
    }

    SubscriptionsScreen *screen() const { return pageAs<SubscriptionsScreen>(); }
    // Searches the whole window and returns null when no form is open, which the tests use to tell
    // that a save or delete closed it.
    SubscriptionForm *form() const { return window->findChild<SubscriptionForm *>(); }

    // Opens the edit form of the tile at row by focusing it and pressing Return. row must be in
    // range, because at() asserts.
    SubscriptionForm *openForm(int row)
    {
        QList<SubscriptionTile *> tiles = screen()->tiles();
        tiles.at(row)->setFocus();
        QTest::keyClick(tiles.at(row), Qt::Key_Return);
        return form();
    }
};

// The JSON text, for readable comparisons.
QString dumped(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Ids in the screen's display order, so one comparison checks sorting and the split between active
// and cancelled.
QStringList tileIds(const SubscriptionsScreen *screen)
{
    QStringList ids;
    for (const SubscriptionTile *tile : screen->tiles())
        ids.append(tile->subscription().id);
    return ids;
}

// Headings in the order findChildren returns them.
QStringList sectionTitles(const SubscriptionsScreen *screen)
{
    QStringList titles;
    for (const SectionTitle *title : screen->findChildren<SectionTitle *>())
        titles.append(title->text());
    return titles;
}

} // namespace

class SubscriptionsScreenTest : public QObject {
    Q_OBJECT

private slots:
    void listShowsTotalsThenActiveBySoonestThenCancelled()
    {
        // Active ones sort by daysUntilNext ascending, with gym's null after the numbered ones
        // (late at -2, films at 12, then gym). The cancelled music comes last whatever its days.
        SubscriptionsApp app(Json::array({subscriptionJson("gym", "Γυμναστήριο", true, nullptr, 1, 3500),
                                          subscriptionJson("music", "Μουσική", false, 3, 1, 999),
                                          subscriptionJson("films", "Ταινίες", true, 12, 3, 1299),
                                          subscriptionJson("late", "Εφημερίδα", true, -2, 5, 500)}));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"late", "films", "gym", "music"}));
        // The accounts answer may come after the subscriptions; the list is rebuilt with their names.
        QTRY_VERIFY(
            app.screen()->tiles().at(0)->subtitle().startsWith(QStringLiteral("Κάθε 5 μήνες · Τράπεζα\nΕπόμενη: ")));
        QCOMPARE(sectionTitles(app.screen()), QStringList({"Ενεργές", "Ακυρωμένες"}));
        const QList<StatTile *> totals = app.screen()->findChildren<StatTile *>();
        QCOMPARE(totals.size(), 2);
        // The monthly total adds monthlyCents of the three active ones only: 3500 + 1299 + 500 =
        // 5299. The yearly tile is that times 12, 63588. The cancelled 999 is in neither.
        QCOMPARE(totals.at(0)->value(), money(3500 + 1299 + 500));
        QCOMPARE(totals.at(1)->value(), money((3500 + 1299 + 500) * 12));
        bool captionFound = false;
        for (const QLabel *label : totals.at(1)->findChildren<QLabel *>())
            captionFound = captionFound || label->text() == QStringLiteral("3 ενεργές");
        QVERIFY(captionFound);
        const QList<SubscriptionTile *> tiles = app.screen()->tiles();
        // Only charges that are not monthly carry the per-month line.
        QCOMPARE(tiles.at(0)->showsMonthly(), true);
        QCOMPARE(tiles.at(1)->showsMonthly(), true);
        QCOMPARE(tiles.at(2)->showsMonthly(), false);
        // A cancelled tile's subtitle is only the cancel date, with no interval, account or next
        // date.
        QCOMPARE(tiles.at(3)->subtitle(), QStringLiteral("Ακυρώθηκε ") + shortDate(u"2025-11-30"));
    }

    void onlyCancelledOnesStillShowTheActiveHeading()
    {
        // Both headings stay even with none active, and both totals are zero because cancelled
        // ones add nothing.
        SubscriptionsApp app(Json::array({subscriptionJson("music", "Μουσική", false, 3, 1, 999)}));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"music"}));
        QCOMPARE(sectionTitles(app.screen()), QStringList({"Ενεργές", "Ακυρωμένες"}));
        const QList<StatTile *> totals = app.screen()->findChildren<StatTile *>();
        QCOMPARE(totals.at(0)->value(), money(0));
        QCOMPARE(totals.at(1)->value(), money(0));
    }

    void emptyListShowsOnlyTheEmptyStateAndTheAddButton()
    {
        // With no records, neither headings nor stat tiles are built, only the empty state and the
        // add button.
        SubscriptionsApp app(Json::array());
        QTRY_VERIFY(app.screen() && app.screen()->findChild<EmptyState *>()
                    && app.screen()->findChild<EmptyState *>()->isVisible());
        QCOMPARE(app.screen()->findChild<EmptyState *>()->title(), QStringLiteral("Καμία συνδρομή"));
        QVERIFY(app.screen()->tiles().isEmpty());
        QVERIFY(app.screen()->findChildren<StatTile *>().isEmpty());
        QVERIFY(app.screen()->addButton()->isVisible());
    }

    void aFailureReplacesTheListAndItsRetryFetchesAgain()
    {
        SubscriptionsApp app(Json::array({subscriptionJson("gym", "Γυμναστήριο", true, 4)}));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"gym"}));
        // A record without its id fails the query at once, with no retries in between.
        app.server.onSequence("GET", "/api/v1/subscriptions",
                              {Reply::data(Json::array({Json{{"name", "χωρίς id"}}})),
                               Reply::data(Json::array({subscriptionJson("gym", "Γυμναστήριο", true, 4),
                                                        subscriptionJson("films", "Ταινίες", true, 9)}))});
        // Invalidating makes the screen fetch again, which takes the first reply in the sequence
        // and fails. The retry takes the second reply, with two records, so the new tile shows
        // that a fresh request was made.
        app.container->queries().subscriptions.invalidate();
        ErrorRetry *error = nullptr;
        QTRY_VERIFY((error = app.screen()->findChild<ErrorRetry *>()) && error->isVisible());
        QVERIFY(app.screen()->tiles().isEmpty());
        QTest::keyClick(error->retryButton(), Qt::Key_Space);
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"gym", "films"}));
    }

    void keysRefreshTheList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::addRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
    }
    void keysRefreshTheList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SubscriptionsApp app(Json::array({subscriptionJson("gym", "Γυμναστήριο", true, 4)}));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"gym"}));
        // Counts are taken after the first load, so only the refresh is measured. An unchanged
        // accounts count shows that the shortcut refetches subscriptions alone.
        const int before = app.server.count("GET", "/api/v1/subscriptions");
        const int accountsBefore = app.server.count("GET", "/api/v1/accounts");
        app.screen()->tiles().first()->setFocus();
        QTest::keyClick(app.screen()->tiles().first(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(app.server.count("GET", "/api/v1/subscriptions"), before + 1);
        QCOMPARE(app.server.count("GET", "/api/v1/accounts"), accountsBefore);
    }

    void arrowKeysMoveBetweenRows()
    {
        // The {} passed for daysUntilNext is a null Json, as a cancelled record has. a is active
        // and sorts first, so Down moves from the active row to the cancelled one.
        SubscriptionsApp app(Json::array({subscriptionJson("a", "Α", true, 1), subscriptionJson("b", "Β", false, {})}));
        QTRY_COMPARE(tileIds(app.screen()).size(), 2);
        const QList<SubscriptionTile *> tiles = app.screen()->tiles();
        tiles.at(0)->setFocus();
        QTest::keyClick(tiles.at(0), Qt::Key_Down);
        QVERIFY(tiles.at(1)->hasFocus());
        QTest::keyClick(tiles.at(1), Qt::Key_Up);
        QVERIFY(tiles.at(0)->hasFocus());
    }

    void aNewSubscriptionStartsMonthlyTodayOnTheFirstAccount()
    {
        SubscriptionsApp app(Json::array());
        // The POST reply is an empty object; the test checks the request body, not the reply.
        app.server.on("POST", "/api/v1/subscriptions", Reply::data(Json::object()));
        QTRY_VERIFY(app.screen() && app.screen()->findChild<EmptyState *>());
        QTest::keyClick(app.screen()->addButton(), Qt::Key_Space);
        SubscriptionForm *form = nullptr;
        QTRY_VERIFY((form = app.form()));
        QTRY_COMPARE(form->accountField()->items().size(), 2); // the archived account is left out
        QTRY_VERIFY(form->nameField()->lineEdit()->hasFocus());
        QCOMPARE(form->intervalField()->currentValue().toLongLong(), qlonglong(1));
        QCOMPARE(form->firstChargeField()->dateText(), isoOf(app.container->clock().today()));
        QCOMPARE(form->accountField()->currentValue().toString(), QStringLiteral("acc-bank"));
        // The categories are a query of their own and may arrive after the accounts.
        QTRY_COMPARE(form->categoryField()->items().size(), 1);
        // Nothing is preselected. The one item is cat-fun, because cat-gone is archived and
        // cat-pay is income.
        QCOMPARE(form->categoryField()->currentIndex(), -1);
        // A new form has no cancel-date field and no delete button.
        QVERIFY(!form->cancelledField());
        QVERIFY(!form->deleteButton());

        // A name of spaces only is refused before anything is sent.
        QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("   "));
        QTest::keyClicks(form->amountField()->lineEdit(), QStringLiteral("12,99"));
        QTest::keyClick(form->saveButton(), Qt::Key_Space);
        QCOMPARE(form->nameField()->errorText(), QStringLiteral("Βάλε όνομα"));
        QCOMPARE(app.server.count("POST", "/api/v1/subscriptions"), 0);

        // The insert lands after the three typed spaces, giving "   Ταινίες ". The expected body
        // shows the name sent trimmed at both ends.
        form->nameField()->lineEdit()->insert(QStringLiteral("Ταινίες ")); // keyClicks types ASCII only
        QTest::keyClick(form->saveButton(), Qt::Key_Space);
        QTRY_COMPARE(app.server.count("POST", "/api/v1/subscriptions"), 1);
        QTRY_VERIFY(!app.form());
        // "12,99" typed with a decimal comma becomes 1299 cents. With no category chosen,
        // categoryId goes as null, and the untouched notes go as an empty string.
        const Json expected{{"name", "Ταινίες"},
                            {"amountCents", 1299},
                            {"intervalMonths", 1},
                            {"firstChargeDate", isoOf(app.container->clock().today()).toStdString()},
                            {"accountId", "acc-bank"},
                            {"categoryId", nullptr},
                            {"notes", ""}};
        // Comparing the dumped text checks the whole body, so an extra or missing key fails the
        // test.
        for (const RecordedRequest &request : app.server.requests()) {
            if (request.method == "POST" && request.path == "/api/v1/subscriptions")
                QCOMPARE(dumped(request.json()), dumped(expected));
        }
    }

    void editingSendsBackWhatTheChoicesCannotShow()
    {
        // A 5-month interval at 300 a month gives 1500 cents per charge, shown as "15,00". The
        // archived account and category, the cancel date and the notes are all set so the test can
        // check what is sent back.
        Json odd = subscriptionJson("odd", "Περιοδικό", true, 20, 5, 300);
        odd["accountId"] = "acc-old";
        odd["categoryId"] = "cat-gone";
        odd["cancelledAt"] = "2026-01-31";
        odd["notes"] = "τριμηνιαία συνδρομή";
        SubscriptionsApp app(Json::array({odd}));
        app.server.on("PATCH", "/api/v1/subscriptions/odd", Reply::data(Json::object()));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"odd"}));
        SubscriptionForm *form = app.openForm(0);
        QVERIFY(form);
        QTRY_COMPARE(form->accountField()->items().size(), 3); // the archived account it uses stays
        QCOMPARE(form->accountField()->currentValue().toString(), QStringLiteral("acc-old"));
        // An index of -1 means the stored value is not among the choices. The checks after saving
        // show that the original interval and category are still sent.
        QCOMPARE(form->intervalField()->currentIndex(), -1);
        QCOMPARE(form->categoryField()->currentIndex(), -1);
        QCOMPARE(form->amountField()->text(), QStringLiteral("15,00"));
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Ενημέρωση"));
        QCOMPARE(form->cancelledField()->dateText(), QStringLiteral("2026-01-31"));
        // After clearing, the body must hold cancelledAt as an explicit null; leaving the key out
        // would fail the contains check.
        form->cancelledField()->setDateText(QString()); // as the field's clear cross does
        QTest::keyClick(form->saveButton(), Qt::Key_Space);
        QTRY_COMPARE(app.server.count("PATCH", "/api/v1/subscriptions/odd"), 1);
        Json sent;
        for (const RecordedRequest &request : app.server.requests()) {
            if (request.method == "PATCH")
                sent = request.json();
        }
        QCOMPARE(dumped(sent["intervalMonths"]), dumped(Json(5)));
        QCOMPARE(dumped(sent["accountId"]), dumped(Json("acc-old")));
        QCOMPARE(dumped(sent["categoryId"]), dumped(Json("cat-gone")));
        QCOMPARE(dumped(sent["notes"]), dumped(Json("τριμηνιαία συνδρομή")));
        QVERIFY(sent.contains("cancelledAt"));
        QCOMPARE(dumped(sent["cancelledAt"]), dumped(Json(nullptr)));
    }

    void editingWithoutAnAccountPresetsTheFirstOne()
    {
        Json loose = subscriptionJson("loose", "Cloud", true, 40);
        loose["accountId"] = nullptr;
        SubscriptionsApp app(Json::array({loose}));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"loose"}));
        // A tile whose subscription has no account says so in its subtitle instead of naming one.
        QVERIFY(app.screen()->tiles().first()->subtitle().contains(QStringLiteral("χωρίς λογαριασμό")));
        SubscriptionForm *form = app.openForm(0);
        QTRY_COMPARE(form->accountField()->currentValue().toString(), QStringLiteral("acc-bank"));
        // The preset is in the form's values, not only in the visible choice, so a save would send
        // acc-bank.
        QCOMPARE(form->fields().accountId, std::optional<QString>(QStringLiteral("acc-bank")));
    }

    void aFailedSaveKeepsEveryInputAndFreesTheButtons()
    {
        SubscriptionsApp app(Json::array({subscriptionJson("gym", "Γυμναστήριο", true, 4)}));
        // A 422 reply carrying a message, which the test expects to see in the message bar.
        app.server.on("PATCH", "/api/v1/subscriptions/gym",
                      Reply::error(422, "VALIDATION", "Το ποσό είναι πολύ μεγάλο."));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"gym"}));
        SubscriptionForm *form = app.openForm(0);
        form->notesField()->setText(QStringLiteral("οικογενειακό"));
        QTest::keyClick(form->saveButton(), Qt::Key_Space);
        // Both buttons are locked as soon as save is pressed, checked without waiting for the
        // reply.
        QVERIFY(!form->saveButton()->isEnabled());
        QVERIFY(!form->deleteButton()->isEnabled());
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Το ποσό είναι πολύ μεγάλο."));
        QTRY_VERIFY(form->saveButton()->isEnabled());
        QVERIFY(form->deleteButton()->isEnabled());
        // The same form pointer shows that a failed save leaves the form open.
        QCOMPARE(app.form(), form);
        QCOMPARE(form->nameField()->text(), QStringLiteral("Γυμναστήριο"));
        QCOMPARE(form->notesField()->text(), QStringLiteral("οικογενειακό"));
    }

    void deleteAsksWhetherTheChargesGoToo_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("deleteCharges"); // empty: nothing is sent
        // "keep" must send deleteCharges=0 and "charges" must send 1. Cancel and Escape close the
        // dialog without any request.
        QTest::addRow("only the subscription") << "keep"
                                               << "0";
        QTest::addRow("and the charges") << "charges"
                                         << "1";
        QTest::addRow("cancel") << "cancel"
                                << "";
        QTest::addRow("escape") << "escape"
                                << "";
    }
    void deleteAsksWhetherTheChargesGoToo()
    {
        QFETCH(QString, choice);
        QFETCH(QString, deleteCharges);
        SubscriptionsApp app(Json::array({subscriptionJson("gym", "Γυμναστήριο", true, 4)}));
        app.server.on("DELETE", "/api/v1/subscriptions/gym", Reply::data(Json::object()));
        QTRY_COMPARE(tileIds(app.screen()), QStringList({"gym"}));
        SubscriptionForm *form = app.openForm(0);
        QTest::keyClick(form->deleteButton(), Qt::Key_Space);
        DeleteChargesDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = app.window->findChild<DeleteChargesDialog *>()));
        if (choice == QStringLiteral("keep"))
            QTest::keyClick(dialog->keepChargesButton(), Qt::Key_Space);
        else if (choice == QStringLiteral("charges"))
            QTest::keyClick(dialog->deleteChargesButton(), Qt::Key_Space);
        else if (choice == QStringLiteral("cancel"))
            QTest::keyClick(dialog->cancelButton(), Qt::Key_Space);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!app.window->findChild<DeleteChargesDialog *>());
        if (deleteCharges.isEmpty()) {
            // A delete would have made the form busy the moment it was sent.
            QVERIFY(form->deleteButton()->isEnabled());
            QCOMPARE(app.server.count("DELETE", "/api/v1/subscriptions/gym"), 0);
            QCOMPARE(app.form(), form);
            return;
        }
        QTRY_COMPARE(app.server.count("DELETE", "/api/v1/subscriptions/gym"), 1);
        // Each recorded DELETE must carry the deleteCharges query value from the data row.
        for (const RecordedRequest &request : app.server.requests()) {
            if (request.method == "DELETE")
                QCOMPARE(QString::fromStdString(request.queryValue("deleteCharges")), deleteCharges);
        }
        // A successful delete closes the form.
        QTRY_VERIFY(!app.form());
    }
};

QTEST_MAIN(SubscriptionsScreenTest)
#include "subscriptions_screen_test.moc"
