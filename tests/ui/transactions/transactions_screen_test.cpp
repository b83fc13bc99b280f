/*
 * Tests the transactions screen: stepping between months and the query that sends, the list model
 * of totals, day headings and rows, search, keyboard navigation and opening a row, refreshes after
 * a save or on a key, and the failure state. Each test starts a TransactionsFixture, usually with
 * december() as the month's reply, opens the screen, and then checks both the widgets and the fake
 * server's recorded requests. Moving the test clock before the screen opens decides which month is
 * shown.
 */
#include "transactions_fixture.h"

#include "core/format.h"
#include "kit/button.h"
#include "kit/confirm_dialog.h"
#include "kit/floating_action_button.h"
#include "kit/icon_button.h"
#include "support/test_clock.h"
#include "ui/elements/empty_state.h"
#include "ui/elements/error_retry.h"
#include "ui/transactions/month_row.h"
#include "ui/transactions/transaction_list_model.h"
#include "ui/transactions/transaction_list_view.h"

#include <QAccessible>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// 2025-12-06 at noon UTC, the test clock's day; the months below are stepped from it.
constexpr qint64 kDecember2025 = 1'765'022'400'000;
constexpr qint64 kJanuary2025 = 1'736'942'400'000; // 2025-01-15 at noon UTC

// Two expenses on the 5th (1250 + 4500 = 5750 cents), an income of 200000 cents on the 4th and a
// transfer on the 1st, in the order the server sends them.
Json december()
{
    return Json::array({
        transactionJson("t1", "expense", "2025-12-05", 1250, {{"description", "Λαϊκή αγορά"}, {"categoryId", "c1"}}),
        transactionJson("t2", "income", "2025-12-04", 200000, {{"description", "Μισθός"}}),
        transactionJson("t3", "expense", "2025-12-05", 4500, {{"categoryId", "c1"}}),
        transactionJson("t4", "transfer", "2025-12-01", 10000, {{"toAccountId", "a2"}}),
    });
}

TestClock &clockOf(TransactionsFixture &f)
{
    // The fixture's container is expected to hold a TestClock, so the tests can move its time.
    return static_cast<TestClock &>(f.container->clock());
}

QStringList rowKinds(TransactionListModel *model)
{
    // The names are indexed by kindAt's value, so their order must match the model's kinds.
    static const char *kNames[] = {"totals", "day", "transaction", "end"};
    QStringList kinds;
    for (int row = 0; row < model->rowCount(); ++row)
        kinds.append(QString::fromLatin1(kNames[int(model->kindAt(row))]));
    return kinds;
}

QString currentId(TransactionsScreen *screen)
{
    const Transaction *current = screen->list()->currentTransaction();
    // Returns an empty id when no transaction row is current.
    return current ? current->id : QString();
}

} // namespace

class TransactionsScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Both rows cross a year boundary: back from January 2025 to December 2024, and forward from
    // December 2025 to January 2026. from and to are the month's first and last days.
    void theMonthStepsAcrossTheYear_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addRow("January back to December") << kJanuary2025 << false << "Δεκέμβριος 2024"
                                                  << "2024-12-01"
                                                  << "2024-12-31";
        QTest::addRow("December on to January") << kDecember2025 << true << "Ιανουάριος 2026"
                                                << "2026-01-01"
                                                << "2026-01-31";
    }
    void theMonthStepsAcrossTheYear()
    {
        QFETCH(qint64, now);
        QFETCH(bool, forward);
        TransactionsFixture f;
        // The clock is set before the session starts, so the session's times are measured from
        // that moment.
        clockOf(f).setNowMs(now);
        // A session begun at that moment: a token already expired would start a renewal that
        // the end of the test leaves under way.
        runTask(f.container->tokens().beginSession({QStringLiteral("access-0"), QStringLiteral("refresh-0"), 900}));
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        IconButton *step = forward ? screen->monthRow()->nextButton() : screen->monthRow()->previousButton();
        step->setFocus(Qt::TabFocusReason);
        QTest::keyClick(step, Qt::Key_Space);
        QTEST(screen->monthRow()->text(), "shown");
        // Two GETs: the month shown at first and the month stepped to.
        QTRY_COMPARE(f.server.count("GET", kTransactionsPath), 2);
        // The dashboard asks for its summary meanwhile; the month's request is the last of its path.
        std::vector<RecordedRequest> requests = f.server.requests();
        std::erase_if(requests, [](const RecordedRequest &request) { return request.path != kTransactionsPath; });
        const RecordedRequest last = requests.back();
        QTEST(QString::fromStdString(last.queryValue("from")), "from");
        QTEST(QString::fromStdString(last.queryValue("to")), "to");
        // The month is asked for in a single request of up to 1000 rows.
        QCOMPARE(QString::fromStdString(last.queryValue("limit")), QStringLiteral("1000"));
    }

    // After stepping back and forward again and routing away and back, the screen is the same
    // object and keeps its month and search text. December comes from data already loaded, so the
    // request count stays at two: the first December load and the November load.
    void aMonthSeenBeforeAndAnotherDestinationSendNothing()
    {
        TransactionsFixture f(twoAccounts(), someCategories(), december());
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        type(screen->searchField(), QStringLiteral("λαϊκή"));
        QTest::mouseClick(screen->monthRow()->previousButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("GET", kTransactionsPath), 2);
        QTest::mouseClick(screen->monthRow()->nextButton(), Qt::LeftButton);
        f.router().go(routes::kAccounts);
        f.router().go(routes::kTransactions);
        QCOMPARE(f.pageAs<TransactionsScreen>(), screen);
        QCOMPARE(screen->monthRow()->text(), QStringLiteral("Δεκέμβριος 2025"));
        QCOMPARE(screen->searchField()->text(), QStringLiteral("λαϊκή"));
        // Under the "λαϊκή" filter only t1 matches, which leaves a single day group.
        QCOMPARE(screen->listModel()->listing().groups.size(), 1);
        // Gives any late request time to be recorded before the count is checked.
        QTest::qWait(50);
        QCOMPARE(f.server.count("GET", kTransactionsPath), 2);
    }

    // Rows run: totals, the 5th (t1, t3), the 4th (t2), the 1st (t4), end. The totals count 5750
    // cents of expenses and 200000 of income; the transfer is counted in neither.
    void theListHoldsTotalsThenDaysInTheServersOrder()
    {
        TransactionsFixture f(twoAccounts(), someCategories(), december());
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        QCOMPARE(screen->body(), screen->list());
        TransactionListModel *model = screen->listModel();
        QCOMPARE(rowKinds(model),
                 (QStringList{"totals", "day", "transaction", "transaction", "day", "transaction", "day", "transaction",
                              "end"}));
        QCOMPARE(model->index(1).data().toString(), fullDate(QStringLiteral("2025-12-05")));
        // t3 follows t1 within the same day, as in the server's order.
        QCOMPARE(model->transactionAt(3)->id, QStringLiteral("t3"));
        QCOMPARE(model->index(0).data().toString(),
                 QStringLiteral("Έξοδα %1, Έσοδα %2").arg(money(5750), money(200000)));
    }

    void typingFiltersAtOnce()
    {
        TransactionsFixture f(twoAccounts(), someCategories(), december());
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        // Category names count once the categories have arrived.
        QTRY_VERIFY(f.container->queries().categories.data());
        screen->searchField()->lineEdit()->setFocus();
        QTest::keyClicks(screen->searchField()->lineEdit(), "MAR");
        // The query is shown lowercased in the empty message.
        QCOMPARE(screen->emptyState()->message(), QStringLiteral("Τίποτα δεν ταιριάζει με «mar»."));
        QCOMPARE(screen->emptyState()->title(), QStringLiteral("Καμία κίνηση"));
        // Matched case-insensitively against c1's name, so t1 and t3 remain: one group, two rows,
        // 5750 cents of expenses and no income.
        type(screen->searchField(), QStringLiteral("ΜΆΡΚΕΤ"));
        QCOMPARE(screen->body(), screen->list());
        const MonthListing &listing = screen->listModel()->listing();
        QCOMPARE(listing.groups.size(), 1);
        QCOMPARE(listing.groups[0].rows.size(), 2);
        QCOMPARE(listing.expenseCents, 5750);
        QCOMPARE(listing.incomeCents, 0);
        QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_X);
        QCOMPARE(screen->body(), screen->emptyState());
        QCOMPARE(screen->emptyState()->message(), QStringLiteral("Τίποτα δεν ταιριάζει με «μάρκετx»."));
        screen->searchField()->setText(QString());
        // Clearing the search brings back all three day groups.
        QCOMPARE(screen->listModel()->listing().groups.size(), 3);
    }

    void anEmptyMonthInvitesTheFirstExpense()
    {
        TransactionsFixture f;
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        QVERIFY(screen->emptyState());
        QCOMPARE(screen->emptyState()->message(), QStringLiteral("Πάτα + για να καταχωρήσεις το πρώτο έξοδο."));
        QVERIFY(screen->addButton()->isVisible());
    }

    // Focus starts on t1; Down goes to t3 and then skips the day heading to reach t2. End jumps to
    // t4, Down on the last row stays there, and Up returns to t2.
    void arrowsMoveThroughRowsAndEnterOpensOne()
    {
        TransactionsFixture f(twoAccounts(), someCategories(), december());
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        // Waits for the accounts because the row's accessible name includes the account's name.
        QTRY_VERIFY(f.container->queries().accounts.data());
        TransactionListView *list = screen->list();
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(currentId(screen), QStringLiteral("t1"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(currentId(screen), QStringLiteral("t3"));
        // The day heading between them is passed over.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(currentId(screen), QStringLiteral("t2"));
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(currentId(screen), QStringLiteral("t4"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(currentId(screen), QStringLiteral("t4"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(currentId(screen), QStringLiteral("t2"));

        // The accessible child's index is the model row of t2, which counts the headings too.
        QAccessibleInterface *row
            = QAccessible::queryAccessibleInterface(list)->child(screen->listModel()->rowOf(QStringLiteral("t2")));
        QVERIFY(row);
        // The name joins the description, the account and the signed amount.
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Μισθός, Εθνική, ") + money(200000, {.withSign = true}));

        QTest::keyClick(list, Qt::Key_Return);
        TransactionForm *form = f.shownForm();
        QVERIFY(form);
        QCOMPARE(openOverlay<FormSheet>(f.window.get())->title(), QStringLiteral("Επεξεργασία"));
        QCOMPARE(form->type(), TxType::income);
        QCOMPARE(form->descriptionField()->text(), QStringLiteral("Μισθός"));
    }

    // After a delete, the screen fetches the month again by itself. Removing t4 also removes the
    // 1st's group, so two groups remain.
    void aSaveRefreshesTheMonthByItself()
    {
        TransactionsFixture f(twoAccounts(), someCategories(), december());
        f.server.on("DELETE", kTransactionsPath + "/t4", Reply::data(Json::object()));
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        screen->list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->list(), Qt::Key_End);
        Json fewer = december();
        // Index 3 is t4, the last of december().
        fewer.erase(3);
        // Replaced before the delete, so the refetch receives the shorter month.
        f.server.on("GET", kTransactionsPath, Reply::data(fewer));
        // Enter opens a row as Return does.
        QTest::keyClick(screen->list(), Qt::Key_Enter);
        TransactionForm *form = f.shownForm();
        QVERIFY(form);
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(f.window.get())));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->listModel()->rowOf(QStringLiteral("t4")), -1);
        QCOMPARE(screen->listModel()->listing().groups.size(), 2);
    }

    void keysRefreshTheMonth_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::addRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
    }
    // F5 and Ctrl+R each cause a second GET of the month.
    void keysRefreshTheMonth()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TransactionsFixture f(twoAccounts(), someCategories(), december());
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        QCOMPARE(f.server.count("GET", kTransactionsPath), 1);
        // The window is made active so the key presses reach the screen's shortcuts.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        screen->list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(f.server.count("GET", kTransactionsPath), 2);
        // The rows stay on screen while the month is fetched again.
        QCOMPARE(screen->body(), screen->list());
    }

    // A failed load puts an ErrorRetry in the body with the server's message, while the add button
    // and month stepping stay enabled. Retrying after the reply has been replaced brings the list
    // back.
    void aFailedMonthOffersARetryAndKeepsTheBar()
    {
        TransactionsFixture f;
        f.server.on("GET", kTransactionsPath, Reply::error(400, "BAD", "Δεν φορτώθηκαν οι κινήσεις."));
        TransactionsScreen *screen = f.openScreen();
        QVERIFY(screen);
        auto *failure = qobject_cast<ErrorRetry *>(screen->body());
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Δεν φορτώθηκαν οι κινήσεις."));
        QVERIFY(screen->addButton()->isEnabled());
        QVERIFY(screen->monthRow()->nextButton()->isEnabled());
        f.server.on("GET", kTransactionsPath, Reply::data(december()));
        QTest::keyClick(failure->retryButton(), Qt::Key_Space);
        QTRY_COMPARE(screen->body(), screen->list());
    }
};

QTEST_MAIN(TransactionsScreenTest)
#include "transactions_screen_test.moc"
