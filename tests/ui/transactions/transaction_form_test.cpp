/*
 * Drives the transaction form through its widgets the way a user would, then checks what the form
 * shows and the JSON body it sends to the fake server. Each test builds a TransactionsFixture and
 * opens the form in one of three ways: from the transactions screen's add button, from the
 * accounts screen, or directly through the fixture's openForm. Where a check depends on the
 * account and category lists, the test waits for them with choicesLoaded before typing, clicking
 * or picking. Data-driven tests pair a _data slot that declares columns and rows with a body that
 * reads them by name through QFETCH and QTEST. Requests are inspected afterwards through the
 * server's recorded calls, and QTRY_ macros poll because replies arrive asynchronously.
 */
#include "transactions_fixture.h"

#include "core/format.h"
#include "kit/button.h"
#include "kit/choice_chip.h"
#include "kit/confirm_dialog.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "kit/segmented_button.h"
#include "ui/accounts/accounts_screen.h"
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/transactions/expense_kind_picker.h"

#include <QLabel>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Parses a record shaped like the server's into a Transaction, so edit tests can open the form on
// an existing transaction.
Transaction transactionOf(const Json &record)
{
    return Transaction::fromJson(record);
}

// Keeps the items in list order, so a comparison checks both which choices are offered and the
// order they appear in.
QStringList itemTexts(DropdownField *field)
{
    QStringList texts;
    for (const DropdownField::Item &item : field->items())
        texts.append(item.text);
    return texts;
}

// Defaults to a POST to the collection path, which is what creation tests need; edit tests pass
// PATCH and the record's own path.
Json sentBody(const FakeServer &server, const std::string &method = "POST", const std::string &path = kTransactionsPath)
{
    return lastBody(server, method, path);
}

// Switches the type by focusing the segment and pressing Space rather than setting an index, so
// the change arrives as user input does. It must not be used on a subscription charge's form,
// where typeChoice() is null.
void chooseType(TransactionForm *form, TxType type)
{
    Segment *segment = form->typeChoice()->segment(position(type));
    segment->setFocus(Qt::TabFocusReason);
    QTest::keyClick(segment, Qt::Key_Space);
}

} // namespace

class TransactionFormTest : public QObject {
    Q_OBJECT

private slots:
    // A new expense starts with the one-off kind, today's date and an empty, focused amount. The
    // category list holds only c1, because c2 is an income category and c3 is archived.
    void aNewExpenseFromTheListStartsReadyToType()
    {
        TransactionsFixture f;
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        TransactionForm *form = f.shownForm();
        QVERIFY(form);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Νέα κίνηση"));
        QCOMPARE(form->typeChoice()->currentIndex(), position(TxType::expense));
        QVERIFY(isChecked(form->kindPicker()->chip(ExpenseKind::one_off)));
        QCOMPARE(form->kindPicker()->hint(),
                 QStringLiteral("Μεμονωμένη αγορά που την αποφάσισες: δώρο, ρούχα, έξοδος."));
        // Compared with the fixture clock's day, so the result does not depend on the real date.
        QCOMPARE(form->dateField()->dateText(), isoOf(f.container->clock().today()));
        QVERIFY(form->amountField()->text().isEmpty());
        // Polled because focus may be given only after the sheet has been shown.
        QTRY_VERIFY(form->amountField()->lineEdit()->hasFocus());
        // The archived account is not offered; the first active one is chosen.
        QTRY_COMPARE(itemTexts(form->accountField()), (QStringList{"Εθνική", "Πορτοφόλι"}));
        QCOMPARE(form->accountField()->currentValue().toString(), QStringLiteral("a1"));
        QCOMPARE(form->accountField()->label(), QStringLiteral("Λογαριασμός"));
        QTRY_COMPARE(itemTexts(form->categoryField()), (QStringList{"Σούπερ μάρκετ"}));
        // -1 means nothing is chosen; a new form does not preselect a category.
        QCOMPARE(form->categoryField()->currentIndex(), -1);
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Αποθήκευση"));
        // Only an existing transaction offers deletion, so a new form has no delete button at all.
        QVERIFY(!form->deleteButton());

        // The comma is the decimal separator: "12,5" becomes 1250 cents in the body below.
        QTest::keyClicks(form->amountField()->lineEdit(), "12,5");
        // The padding is there to show that the body carries the description trimmed.
        type(form->descriptionField(), QStringLiteral("  Λαϊκή  "));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("POST", kTransactionsPath), 1);
        const Json body = sentBody(f.server);
        // The body holds exactly these keys, including ones an expense leaves null, such as
        // toAccountId.
        QCOMPARE(keysOf(body),
                 (QStringList{"type", "date", "amountCents", "accountId", "toAccountId", "categoryId", "expenseKind",
                              "description", "notes"}));
        QCOMPARE(textOf(body["type"]), QStringLiteral("expense"));
        QCOMPARE(body["amountCents"].get<qint64>(), 1250);
        QCOMPARE(textOf(body["accountId"]), QStringLiteral("a1"));
        // With no category picked, categoryId is sent as null rather than left out.
        QVERIFY(body["categoryId"].is_null());
        QCOMPARE(textOf(body["expenseKind"]), QStringLiteral("one_off"));
        QCOMPARE(textOf(body["description"]), QStringLiteral("Λαϊκή"));
        QCOMPARE(textOf(body["notes"]), QString());
        // A successful POST closes the sheet.
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
    }

    // Each row gives the accounts reply, the type's position, the text typed as the amount, the
    // expected error under the amount field and the expected message-bar text. In every row
    // exactly one of the last two is non-empty. The accounts are stored as dumped JSON bytes
    // because a QTest column needs a Qt metatype.
    void checksBeforeAnyRequest_data()
    {
        QTest::addColumn<QByteArray>("accounts");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("fieldError");
        QTest::addColumn<QString>("message");
        const QByteArray two = QByteArray::fromStdString(twoAccounts().dump());
        const QByteArray one = QByteArray::fromStdString(Json::array({accountJson("a1", "Εθνική")}).dump());
        const QString positive = QStringLiteral("Το ποσό πρέπει να είναι μεγαλύτερο από 0");
        const int expense = position(TxType::expense);
        const int transfer = position(TxType::transfer);
        QTest::addRow("empty amount") << two << expense << "" << QStringLiteral("Βάλε ποσό") << "";
        // "0,00" parses to zero cents, so it fails the same positive-amount check as "0".
        QTest::addRow("zero") << two << expense << "0" << positive << "";
        QTest::addRow("zero with decimals") << two << expense << "0,00" << positive << "";
        // The amount is valid, but with an empty list there is no account to choose, so the error
        // appears in the message bar instead of on a field.
        QTest::addRow("no accounts at all") << QByteArray("[]") << expense << "12"
                                            << "" << QStringLiteral("Διάλεξε λογαριασμό");
        // Two active accounts exist, but the test never picks a destination.
        QTest::addRow("transfer without destination") << two << transfer << "12"
                                                      << "" << QStringLiteral("Διάλεξε λογαριασμό προορισμού");
        // With a1 as the only account, and the source never among the destinations, nothing is
        // left to pick.
        QTest::addRow("transfer with one active account") << one << transfer << "12"
                                                          << "" << QStringLiteral("Διάλεξε λογαριασμό προορισμού");
    }
    void checksBeforeAnyRequest()
    {
        QFETCH(QByteArray, accounts);
        QFETCH(int, type);
        QFETCH(QString, amount);
        TransactionsFixture f(Json::parse(accounts.toStdString()));
        TransactionForm *form = f.openForm(static_cast<TxType>(type));
        QVERIFY(form);
        QVERIFY(f.choicesLoaded());
        // The destination field is shown only for transfers, whichever accounts were given.
        QCOMPARE(form->destinationField()->isVisible(), type == position(TxType::transfer));
        QTest::keyClicks(form->amountField()->lineEdit(), amount.toUtf8().constData());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTEST(form->amountField()->errorText(), "fieldError");
        QTEST(f.messageBarText(), "message");
        // A failed check happens before any request: the form is not busy, no POST was counted,
        // and the same form is still open.
        QVERIFY(!form->isBusy());
        QCOMPARE(f.server.count("POST", kTransactionsPath), 0);
        QCOMPARE(mirvo::test::openForm<TransactionForm>(f.window.get()), form);
    }

    void theAmountTakesOnlyDigitsAndSeparators()
    {
        TransactionsFixture f;
        TransactionForm *form = f.openForm(TxType::expense);
        QVERIFY(form);
        // The minus sign, letters and space are dropped; digits and the comma are kept, which
        // leaves "12,5".
        QTest::keyClicks(form->amountField()->lineEdit(), "-1a2, 5e");
        QCOMPARE(form->amountField()->text(), QStringLiteral("12,5"));
    }

    // from is the type the form opens with and to is the type it is switched to. In the body,
    // expense-only fields (categoryId, expenseKind) and transfer-only fields (toAccountId) that do
    // not belong to the final type come out empty, even if they were picked under the first type.
    // When an expense becomes a transfer, a2 is sent because it is the first destination once the
    // source a1 is excluded.
    void theTypeShapesTheFormAndTheBody_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("accountLabel");
        QTest::addColumn<QString>("toAccountId"); // empty: null
        QTest::addColumn<QString>("categoryId");
        QTest::addColumn<QString>("expenseKind");
        const int expense = position(TxType::expense);
        const int income = position(TxType::income);
        const int transfer = position(TxType::transfer);
        // When from equals to there is no switch: c1 is picked and sent, with the default one-off
        // kind.
        QTest::addRow("expense") << expense << expense << "Λογαριασμός"
                                 << ""
                                 << "c1"
                                 << "one_off";
        QTest::addRow("transfer made an expense") << transfer << expense << "Λογαριασμός"
                                                  << ""
                                                  << ""
                                                  << "one_off";
        QTest::addRow("expense made a transfer") << expense << transfer << "Από λογαριασμό"
                                                 << "a2"
                                                 << ""
                                                 << "";
        // The account label differs by type: transfers use a source label and incomes a "to
        // account" label.
        QTest::addRow("expense made an income") << expense << income << "Σε λογαριασμό"
                                                << ""
                                                << ""
                                                << "";
    }
    void theTypeShapesTheFormAndTheBody()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const int transfer = position(TxType::transfer);
        TransactionsFixture f;
        TransactionForm *form = f.openForm(static_cast<TxType>(from));
        QVERIFY(form);
        QVERIFY(f.choicesLoaded());
        QTest::keyClicks(form->amountField()->lineEdit(), "7");
        // What the first type held is still held after the switch; the body decides what counts.
        QVERIFY(pick(from == transfer ? form->destinationField() : form->categoryField(), 0));
        if (from != to)
            chooseType(form, static_cast<TxType>(to));
        QCOMPARE(form->type(), static_cast<TxType>(to));
        QTEST(form->accountField()->label(), "accountLabel");
        QCOMPARE(form->destinationField()->isVisible(), to == transfer);
        QCOMPARE(form->categoryField()->isVisible(), to != transfer);
        QCOMPARE(form->kindPicker()->isVisible(), to == position(TxType::expense));
        // Switching into a transfer leaves no destination chosen, and saving would fail
        // validation, so the first destination is picked here.
        if (to == transfer && from != transfer)
            QVERIFY(pick(form->destinationField(), 0));

        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("POST", kTransactionsPath), 1);
        const Json body = sentBody(f.server);
        // wireName gives the type's string as it appears in the body.
        QCOMPARE(textOf(body["type"]), wireName(static_cast<TxType>(to)));
        QTEST(textOf(body["toAccountId"]), "toAccountId");
        QTEST(textOf(body["categoryId"]), "categoryId");
        QTEST(textOf(body["expenseKind"]), "expenseKind");
    }

    // Going from expense to income and back does not restore c1: the category is cleared both in
    // the list and in fields(). Meanwhile the income list shows only c2's name.
    void switchingTypeAndBackLeavesNoCategory()
    {
        TransactionsFixture f;
        TransactionForm *form = f.openForm(TxType::expense);
        QVERIFY(form);
        QVERIFY(f.choicesLoaded());
        QVERIFY(pick(form->categoryField(), 0));
        QCOMPARE(form->categoryField()->currentValue().toString(), QStringLiteral("c1"));
        chooseType(form, TxType::income);
        QCOMPARE(itemTexts(form->categoryField()), (QStringList{"Μισθός"}));
        chooseType(form, TxType::expense);
        QCOMPARE(form->categoryField()->currentIndex(), -1);
        QVERIFY(!form->fields().categoryId);
    }

    // The kind chips behave as one single-choice group. Pressing the checked chip again keeps it
    // checked, clicking another chip unchecks the first, and a new expense has no subscription
    // chip (chip() returns null).
    void theKindChipsKeepOneChoice()
    {
        TransactionsFixture f;
        TransactionForm *form = f.openForm(TxType::expense);
        QVERIFY(form);
        ChoiceChip *unplanned = form->kindPicker()->chip(ExpenseKind::unplanned);
        unplanned->setFocus(Qt::TabFocusReason);
        QTest::keyClick(unplanned, Qt::Key_Space);
        QCOMPARE(form->kindPicker()->kind(), ExpenseKind::unplanned);
        QCOMPARE(form->kindPicker()->hint(), QStringLiteral("Κάτι που δεν το περίμενες: βλάβη, γιατρός, πρόστιμο."));
        QTest::keyClick(unplanned, Qt::Key_Space);
        QVERIFY(isChecked(unplanned));
        QCOMPARE(form->kindPicker()->kind(), ExpenseKind::unplanned);
        ChoiceChip *regular = form->kindPicker()->chip(ExpenseKind::regular);
        regular->click();
        QVERIFY(!isChecked(unplanned));
        QCOMPARE(form->kindPicker()->hint(),
                 QStringLiteral("Λογαριασμοί, ενοίκιο, σούπερ μάρκετ. Χρειάζονται για σωστό υπόλοιπο."));
        QVERIFY(!form->kindPicker()->chip(ExpenseKind::subscription));
    }

    // Each record is an expense of 4599 cents dated 2025-12-03, with overrides. An archived
    // category (c3) is not listed, so the index is -1, yet c3 is still sent. A null account falls
    // back to the first active account, a1. The record's archived account a0 is listed first and
    // kept.
    void editingKeepsWhatTheChoicesCannotShow_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QString>("shownAccount");
        QTest::addColumn<int>("shownCategory");
        QTest::addColumn<QString>("sentAccount");
        QTest::addColumn<QString>("sentCategory");
        // Dumped to bytes so the record fits a QTest column; it is parsed back in the test body.
        const auto record = [](Json fields) {
            return QByteArray::fromStdString(transactionJson("t1", "expense", "2025-12-03", 4599, fields).dump());
        };
        QTest::addRow("archived category kept")
            << record({{"categoryId", "c3"}}) << QStringList{"Εθνική", "Πορτοφόλι"} << "a1" << -1 << "a1"
            << "c3";
        QTest::addRow("deleted account moves to the first") << record({{"accountId", nullptr}, {"categoryId", "c1"}})
                                                            << QStringList{"Εθνική", "Πορτοφόλι"} << "a1" << 0 << "a1"
                                                            << "c1";
        QTest::addRow("archived account still offered")
            << record({{"accountId", "a0"}}) << QStringList{"Παλιός", "Εθνική", "Πορτοφόλι"} << "a0" << -1 << "a0"
            << "";
    }
    void editingKeepsWhatTheChoicesCannotShow()
    {
        QFETCH(QByteArray, record);
        TransactionsFixture f;
        // The fixture answers only POST for writes, so the edit path needs its own PATCH reply.
        f.server.on("PATCH", kTransactionsPath + "/t1", Reply::data(Json::object()));
        // The type passed here is income, but the record's expense type is what the form shows.
        TransactionForm *form = f.openForm(TxType::income, transactionOf(Json::parse(record.toStdString())));
        QVERIFY(form);
        QVERIFY(f.choicesLoaded());
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Επεξεργασία"));
        QCOMPARE(form->type(), TxType::expense);
        // 4599 cents is shown with a comma as "45,99".
        QCOMPARE(form->amountField()->text(), QStringLiteral("45,99"));
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Ενημέρωση"));
        QVERIFY(form->deleteButton());
        QFETCH(QStringList, accounts);
        // Polled because the items may be filled after the query data has arrived.
        QTRY_COMPARE(itemTexts(form->accountField()), accounts);
        QTEST(form->accountField()->currentValue().toString(), "shownAccount");
        QTEST(form->categoryField()->currentIndex(), "shownCategory");
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("PATCH", kTransactionsPath + "/t1"), 1);
        const Json body = sentBody(f.server, "PATCH", kTransactionsPath + "/t1");
        QTEST(textOf(body["accountId"]), "sentAccount");
        QTEST(textOf(body["categoryId"]), "sentCategory");
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
    }

    // A charge made by a subscription hides the type choice and the kind picker but keeps the
    // category. On save its kind is sent as regular, and the date stays the record's.
    void aSubscriptionChargeKeepsItsTypeAndKind()
    {
        TransactionsFixture f;
        f.server.on("PATCH", kTransactionsPath + "/t1", Reply::data(Json::object()));
        const Json record = transactionJson("t1", "expense", "2025-12-01", 1299,
                                            {{"expenseKind", "subscription"}, {"subscriptionId", "s1"}});
        TransactionForm *form = f.openForm(TxType::expense, transactionOf(record));
        QVERIFY(form);
        QVERIFY(!form->typeChoice());
        QVERIFY(form->subscriptionNote());
        QCOMPARE(form->subscriptionNote()->text(),
                 QStringLiteral("Χρέωση συνδρομής. Άλλαξε ποσό/ημερομηνία αν χρειάζεται."));
        QVERIFY(!form->kindPicker()->isVisible());
        QVERIFY(form->categoryField()->isVisible());
        // The body carries 1349, so the typed text replaced the record's "12,99" rather than
        // adding to it.
        type(form->amountField(), QStringLiteral("13,49"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("PATCH", kTransactionsPath + "/t1"), 1);
        const Json body = sentBody(f.server, "PATCH", kTransactionsPath + "/t1");
        QCOMPARE(textOf(body["expenseKind"]), QStringLiteral("regular"));
        QCOMPARE(body["amountCents"].get<qint64>(), 1349);
        QCOMPARE(textOf(body["date"]), QStringLiteral("2025-12-01"));
    }

    // The refused PATCH is held until released, so the busy state can be observed while the
    // request is outstanding. After the 422 reply, its message reaches the message bar and the
    // form stays open with everything that was typed.
    void aSaveUnderWayDisablesBothButtonsAndAFailureKeepsTheInput()
    {
        TransactionsFixture f;
        Reply refused = Reply::error(422, "INVALID", "Ο λογαριασμός δεν βρέθηκε.");
        refused.held = true;
        f.server.on("PATCH", kTransactionsPath + "/t1", refused);
        TransactionForm *form
            = f.openForm(TxType::expense, transactionOf(transactionJson("t1", "expense", "2025-12-03", 500)));
        QVERIFY(form);
        QVERIFY(f.choicesLoaded());
        type(form->amountField(), QStringLiteral("8,40"));
        type(form->descriptionField(), QStringLiteral("Φαρμακείο"));
        type(form->notesField(), QStringLiteral("με συνταγή"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // A held count of 1 means the request reached the server and is waiting for its reply.
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(form->isBusy());
        QVERIFY(!form->saveButton()->isEnabled());
        QVERIFY(!form->deleteButton()->isEnabled());
        f.server.releaseHeld();
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Ο λογαριασμός δεν βρέθηκε."));
        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(mirvo::test::openForm<TransactionForm>(f.window.get()), form);
        QVERIFY(form->saveButton()->isEnabled());
        QVERIFY(form->deleteButton()->isEnabled());
        QCOMPARE(form->amountField()->text(), QStringLiteral("8,40"));
        QCOMPARE(form->descriptionField()->text(), QStringLiteral("Φαρμακείο"));
        QCOMPARE(form->notesField()->text(), QStringLiteral("με συνταγή"));
        // The account is still the record's a1 after the failure.
        QCOMPARE(form->accountField()->currentValue().toString(), QStringLiteral("a1"));
    }

    // The rows cover cancelling, a confirmed delete that succeeds, and a confirmed delete that the
    // server refuses with a 500.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("serverRefuses");
        QTest::addRow("cancelled") << false << false;
        QTest::addRow("confirmed") << true << false;
        QTest::addRow("confirmed, refused") << true << true;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, serverRefuses);
        TransactionsFixture f;
        // The DELETE reply is registered before the form opens, so it is in place when the dialog
        // is confirmed.
        f.server.on("DELETE", kTransactionsPath + "/t1",
                    serverRefuses ? Reply::error(500, "INTERNAL", "Δεν έγινε.") : Reply::data(Json::object()));
        TransactionForm *form
            = f.openForm(TxType::expense, transactionOf(transactionJson("t1", "income", "2025-12-03", 500)));
        QVERIFY(form);
        // This unsaved text must survive a refused deletion.
        type(form->descriptionField(), QStringLiteral("Επιστροφή"));
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(f.window.get())));
        QCOMPARE(dialog->panel()->accessibleName(), QStringLiteral("Διαγραφή κίνησης;"));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Διαγραφή"));
        QTest::mouseClick(confirmed ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        // Cancelling only closes the dialog: the form stays and no DELETE is sent.
        if (!confirmed) {
            QTRY_VERIFY(!openOverlay<ConfirmDialog>(f.window.get()));
            QCOMPARE(mirvo::test::openForm<TransactionForm>(f.window.get()), form);
            QCOMPARE(f.server.count("DELETE", kTransactionsPath + "/t1"), 0);
            return;
        }
        QTRY_COMPARE(f.server.count("DELETE", kTransactionsPath + "/t1"), 1);
        // A refusal shows the server's message and keeps the form open with its input; a success
        // closes the sheet.
        if (serverRefuses) {
            QTRY_COMPARE(f.messageBarText(), QStringLiteral("Δεν έγινε."));
            QCOMPARE(mirvo::test::openForm<TransactionForm>(f.window.get()), form);
            QCOMPARE(form->descriptionField()->text(), QStringLiteral("Επιστροφή"));
        } else {
            QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        }
    }

    void theAccountsScreenOpensATransfer()
    {
        TransactionsFixture f;
        // Waits for the dashboard, which appears after sign-in, before routing to the accounts
        // screen.
        QVERIFY(f.signedIn());
        f.router().go(routes::kAccounts);
        auto *screen = f.pageAs<AccountsScreen>();
        QVERIFY(screen);
        IconButton *transfer = nullptr;
        // The transfer button is found by its tooltip among the screen's icon buttons; if several
        // match, the last one wins.
        for (IconButton *button : screen->findChildren<IconButton *>()) {
            if (button->toolTip() == QStringLiteral("Μεταφορά"))
                transfer = button;
        }
        QVERIFY(transfer);
        QTest::mouseClick(transfer, Qt::LeftButton);
        TransactionForm *form = f.shownForm();
        QVERIFY(form);
        QCOMPARE(form->type(), TxType::transfer);
        QCOMPARE(form->accountField()->label(), QStringLiteral("Από λογαριασμό"));
        QCOMPARE(form->destinationField()->label(), QStringLiteral("Σε λογαριασμό"));
        QVERIFY(form->destinationField()->isVisible());
        QVERIFY(!form->categoryField()->isVisible());
        QVERIFY(!form->kindPicker()->isVisible());
        // The source is never among the destinations.
        QTRY_COMPARE(itemTexts(form->destinationField()), (QStringList{"Πορτοφόλι"}));
    }
};

QTEST_MAIN(TransactionFormTest)
#include "transaction_form_test.moc"
