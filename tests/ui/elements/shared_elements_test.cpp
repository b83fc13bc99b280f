/*
 * Tests the shared form and display elements: amount and date fields, confirm dialogs and form
 * sheets opened as coroutines, error messages and the retry panel, icon and colour lookups, money
 * text and stat tiles. Most tests build an element on its own or inside a shown host from
 * window(), act on it through its buttons or keys, and compare the visible or accessible text.
 * Overlays return tasks that resultOf drives to their value. All tests share one fixed TestClock,
 * and initTestCase installs the theme and turns off overlay animations before any test runs.
 */
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/elements/error_retry.h"
#include "ui/elements/messages.h"
#include "ui/elements/money_text.h"
#include "ui/elements/record_look.h"
#include "ui/elements/sheets.h"
#include "ui/elements/stat_tile.h"

#include "core/api.h"
#include "core/format.h"
#include "kit/button.h"
#include "kit/confirm_dialog.h"
#include "kit/date_picker.h"
#include "kit/date_picker_dialog.h"
#include "kit/form_sheet.h"
#include "kit/icon_button.h"
#include "kit/message_bar.h"
#include "look/icons.h"
#include "look/theme.h"
#include "support/run_task.h"
#include "support/tab_chain.h"
#include "support/test_clock.h"

#include <QAccessible>
#include <QApplication>
#include <QCoroTask>
#include <QLineEdit>
#include <QSet>
#include <QtTest>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Returns a shown top-level window of the given width and 640 high. The width decides the overlay
// placement, as formSheetAtTheBreakpoint shows.
std::unique_ptr<QWidget> window(int width)
{
    auto host = std::make_unique<QWidget>();
    host->resize(width, 640);
    host->show();
    return host;
}

// Takes the task by reference and moves it into runTask, so the caller's task is empty afterwards
// and can be read only once.
template<typename T>
T resultOf(QCoro::Task<T> &task)
{
    return runTask(std::move(task));
}

} // namespace

class SharedElementsTest : public QObject {
    Q_OBJECT

    // 15 December 2025, midday UTC.
    TestClock m_clock{1'765'800'000'000};

private slots:
    void initTestCase()
    {
        Theme::install(*qApp);
        // Applies to every test of this class, since each one checks overlays right after opening
        // or dismissing them.
        ModalOverlay::setAnimationsEnabled(false);
    }

    // Each row pairs the text set into the field with the error expected after validate(); an
    // empty message means validate() must return true. The comma is the decimal sign, so "12,5"
    // passes, while zero in any form and negative amounts fail with the same message.
    void amountMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addRow("empty") << ""
                               << "Βάλε ποσό";
        QTest::addRow("zero") << "0"
                              << "Το ποσό πρέπει να είναι μεγαλύτερο από 0";
        QTest::addRow("zero with cents") << "0,00"
                                         << "Το ποσό πρέπει να είναι μεγαλύτερο από 0";
        // Typing cannot enter a minus, as the filter test shows, so a negative value can only
        // arrive through setText, which is the prefilled case.
        QTest::addRow("prefilled negative") << "-12,50"
                                            << "Το ποσό πρέπει να είναι μεγαλύτερο από 0";
        QTest::addRow("twelve and a half") << "12,5"
                                           << "";
    }
    void amountMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        AmountField field(QStringLiteral("Ποσό"));
        field.setText(text);
        QCOMPARE(field.validate(), message.isEmpty());
        QCOMPARE(field.errorText(), message);
    }

    void amountFilterDropsOtherCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addRow("minus") << "12-"
                               << "12";
        QTest::addRow("letter") << "1a"
                                << "1";
        QTest::addRow("space") << "1 000"
                               << "1000";
        QTest::addRow("separators") << "1.234,56"
                                    << "1.234,56";
    }
    // Keys reach the line edit one at a time, so the filter sees each character. Digits, dots and
    // commas stay and anything else is dropped; for example, "1 000" keeps "1000".
    void amountFilterDropsOtherCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        AmountField field(QStringLiteral("Ποσό"));
        QTest::keyClicks(field.lineEdit(), typed);
        QCOMPARE(field.text(), kept);
    }

    void dateFieldWithoutDate()
    {
        // With an empty date the field shows the dash, and the end button is expected to open the
        // calendar rather than clear, even though the field was built clearable.
        DateField field(QStringLiteral("Λήξη"), QString(), true, m_clock);
        QCOMPARE(field.text(), QStringLiteral("—"));
        auto *end = field.findChild<IconButton *>();
        QVERIFY(end);
        QCOMPARE(end->focusPolicy(), Qt::NoFocus); // the calendar sign, not the clear cross
        QCOMPARE(accessibleNameOf(end), QStringLiteral("Επιλογή ημερομηνίας"));
    }

    void datePickerStartsAtTheClocksMonthWithoutADate_data()
    {
        QTest::addColumn<qint64>("nowMs");
        QTest::addColumn<QDate>("month");
        QTest::addRow("December 2025") << qint64(1'765'800'000'000) << QDate(2025, 12, 1);
        QTest::addRow("July 2031") << qint64(1'941'000'000'000) << QDate(2031, 7, 1);
    }
    // With no date set, the picker opens on the month of the given clock, so two clocks far apart
    // each land on their own month.
    void datePickerStartsAtTheClocksMonthWithoutADate()
    {
        QFETCH(qint64, nowMs);
        QFETCH(QDate, month);
        TestClock clock(nowMs);
        auto host = window(800);
        auto *field = new DateField(QStringLiteral("Λήξη"), QString(), true, clock, host.get());
        field->openPicker();
        auto *dialog = host->findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->picker()->shownMonth(), month);
        dialog->dismiss();
    }

    // With a date set and the field clearable, the IconButton is the clear button. One click sends
    // exactly one dateChanged carrying an empty string, and the text falls back to the dash.
    void dateFieldClearable()
    {
        DateField field(QStringLiteral("Λήξη"), QStringLiteral("2026-03-05"), true, m_clock);
        QCOMPARE(field.text(), fullDate(u"2026-03-05"));
        QSignalSpy changes(&field, &DateField::dateChanged);
        auto *clear = field.findChild<IconButton *>();
        QCOMPARE(clear->toolTip(), QStringLiteral("Καθαρισμός"));
        clear->click();
        QCOMPARE(changes.count(), 1);
        QVERIFY(changes.first().at(0).toString().isEmpty());
        QCOMPARE(field.text(), QStringLiteral("—"));
    }

    void dateFieldNotClearableShowsCalendar()
    {
        DateField field(QStringLiteral("Ημερομηνία"), QStringLiteral("2026-03-05"), false, m_clock);
        QCOMPARE(field.findChild<IconButton *>()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(accessibleNameOf(field.findChild<IconButton *>()), QStringLiteral("Επιλογή ημερομηνίας"));
    }

    // OK without choosing another day still reports the field's current date. Escape on a second
    // opening sends nothing, so the count stays at one.
    void dateFieldPicksFromThePicker()
    {
        auto host = window(800);
        auto *field
            = new DateField(QStringLiteral("Ημερομηνία"), QStringLiteral("2026-03-05"), false, m_clock, host.get());
        QSignalSpy changes(field, &DateField::dateChanged);
        field->openPicker();
        auto *dialog = host->findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        dialog->okButton()->click();
        QCOMPARE(changes.first().at(0).toString(), QStringLiteral("2026-03-05"));

        field->openPicker();
        QTest::keyClick(host->findChild<DatePickerDialog *>(), Qt::Key_Escape);
        QCOMPARE(changes.count(), 1);
    }

    void confirmAnswersFalseWhenDismissed_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addRow("escape key") << true;
        QTest::addRow("tap outside") << false;
    }
    // Both ways of dismissing a confirmation make its task yield false. The mouse click lands at
    // (3, 3), near the overlay's corner, for the "tap outside" row.
    void confirmAnswersFalseWhenDismissed()
    {
        QFETCH(bool, escape);
        auto host = window(400);
        auto task = confirm(host.get(), QStringLiteral("Διαγραφή;"), QStringLiteral("Οριστικά."),
                            QStringLiteral("Διαγραφή"), true);
        auto *dialog = host->findChild<ConfirmDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->confirmButton()->isVisible());
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(resultOf(task), false);
    }

    void confirmAnswersTrueOnTheConfirmingButton()
    {
        auto host = window(400);
        auto task = confirm(host.get(), QStringLiteral("Έξοδος;"), QString(), QStringLiteral("Έξοδος"));
        host->findChild<ConfirmDialog *>()->confirmButton()->click();
        QCOMPARE(resultOf(task), true);
    }

    void formSheetAtTheBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::addRow("699") << 699 << false;
        QTest::addRow("700") << 700 << true;
    }
    // 699 and 700 sit on either side of the width where the sheet changes placement: at 700 it is
    // centred like a dialog, at 699 it is not.
    void formSheetAtTheBreakpoint()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        auto host = window(width);
        auto *content = new QWidget;
        auto task = showFormSheet(host.get(), QStringLiteral("Νέα κατηγορία"), content);
        auto *sheet = host->findChild<FormSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->placement() == ModalOverlay::Placement::centered, dialog);
        // Ends the sheet that hosts content with the given value, which the task then returns
        // wrapped in an optional.
        closeFormSheet(content, QStringLiteral("saved"));
        const std::optional<QVariant> result = resultOf(task);
        QVERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("saved"));
    }

    // Escape ends the sheet without a value, so the task yields an empty optional rather than an
    // optional holding some QVariant.
    void formSheetDismissedGivesNone()
    {
        auto host = window(800);
        auto task = showFormSheet(host.get(), QStringLiteral("Φόρμα"), new QWidget);
        QTest::keyClick(host->findChild<FormSheet *>(), Qt::Key_Escape);
        QVERIFY(!resultOf(task).has_value());
    }

    void errorMessages_data()
    {
        QTest::addColumn<bool>("api");
        QTest::addColumn<QString>("shown");
        QTest::addRow("api exception") << true << "Λάθος κωδικός";
        QTest::addRow("other failure") << false << "Κάτι πήγε στραβά.";
    }
    // An ApiException shows its own message in the bar, and any other exception shows the general
    // message; in both cases the bar is of the error kind.
    void errorMessages()
    {
        QFETCH(bool, api);
        QFETCH(QString, shown);
        auto host = window(400);
        const std::exception_ptr error = api
            ? std::make_exception_ptr(ApiException(QStringLiteral("INVALID"), QStringLiteral("Λάθος κωδικός")))
            : std::make_exception_ptr(std::runtime_error("parse"));
        showError(host.get(), error);
        auto *bar = host->findChild<MessageBar *>();
        QCOMPARE(bar->text(), shown);
        QCOMPARE(bar->kind(), MessageBar::Kind::error);
    }

    // A non-API failure gets the generic title and message, and its what() text is not shown. An
    // ApiException replaces only the message with its own. The retry callback runs once per click,
    // and an empty callback is accepted.
    void errorRetryTexts()
    {
        int retries = 0;
        ErrorRetry generic(std::make_exception_ptr(std::runtime_error("bad record")), [&retries] { ++retries; });
        QCOMPARE(generic.title(), QStringLiteral("Δεν φορτώθηκαν τα δεδομένα"));
        QCOMPARE(generic.message(), QStringLiteral("Δοκίμασε ξανά σε λίγο."));
        QCOMPARE(generic.retryButton()->text(), QStringLiteral("Δοκίμασε ξανά"));
        generic.retryButton()->click();
        QCOMPARE(retries, 1);
        ErrorRetry api(
            std::make_exception_ptr(ApiException(QStringLiteral("NETWORK"), QStringLiteral("Χωρίς σύνδεση"))), {});
        QCOMPARE(api.message(), QStringLiteral("Χωρίς σύνδεση"));
    }

    // Every name of the category and account-kind list has a picture of its own, drawn from the
    // icon font; the pictures themselves are the look's choice.
    void everyListedNameHasItsOwnIcon()
    {
        // Twenty-four names. Each must map to an existing icon other than the fallback, and
        // because the set size must equal the list size, no two names may share a picture.
        const QStringList listed{"cart",     "coffee", "fuel", "car",   "home", "bolt",    "heart", "shirt",
                                 "film",     "device", "gift", "plane", "book", "sparkle", "play",  "cloud",
                                 "dumbbell", "wallet", "undo", "plus",  "bank", "cash",    "card",  "ewallet"};
        QSet<QString> pictures;
        for (const QString &name : listed) {
            const QString icon = mirvo::iconFor(name);
            QVERIFY2(icons::exists(icon), qPrintable(name + " → " + icon));
            // Compared with whatever iconFor gives for "tag", so the check still holds if the
            // fallback icon changes.
            QVERIFY2(icon != mirvo::iconFor(QStringLiteral("tag")), qPrintable(name + " falls back to the tag"));
            pictures.insert(icon);
        }
        QCOMPARE(pictures.size(), listed.size());
    }

    // Names outside the list fall back to "label", just as "tag" and "other" do. The lookup is
    // case-sensitive, so "Cart" falls back too, as does the empty name.
    void iconFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addRow("electronic wallet") << "ewallet"
                                           << "smartphone";
        QTest::addRow("tag") << "tag"
                             << "label";
        QTest::addRow("other") << "other"
                               << "label";
        QTest::addRow("unknown") << "yacht"
                                 << "label";
        QTest::addRow("letter case differs") << "Cart"
                                             << "label";
        QTest::addRow("empty") << ""
                               << "label";
    }
    void iconFor()
    {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(mirvo::iconFor(name), icon);
        QVERIFY2(icons::exists(icon), qPrintable(icon));
    }

    // Six digits are accepted with or without a leading '#'. Eight digits are read alpha first, so
    // "#802f855a" gives alpha 0x80 and colour 2f855a. Text that is not hexadecimal yields the
    // default grey 6b7280, which is 107, 114, 128.
    void colorOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addRow("default grey") << "#6b7280" << QColor(107, 114, 128, 255);
        QTest::addRow("without number sign") << "6b7280" << QColor(107, 114, 128, 255);
        QTest::addRow("eight digits") << "#802f855a" << QColor(0x2f, 0x85, 0x5a, 0x80);
        QTest::addRow("three digits") << "#abc" << QColor(0x0f, 0xfa, 0xbc, 0);
        // Only the first sign goes; the "#6b7280" left is not hexadecimal and reads as the
        // default grey.
        QTest::addRow("second sign: default grey") << "##102030" << QColor(0x6b, 0x72, 0x80);
        QTest::addRow("not hexadecimal: default grey") << "#zz0000" << QColor(0x6b, 0x72, 0x80);
    }
    void colorOf()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(mirvo::colorOf(text), color);
    }

    // Cents are shown as euros, with '.' grouping thousands, ',' before the cents and a no-break
    // space before the euro sign: 123456 gives 1.234,56 and -5 gives -0,05. With withSign set, a
    // '+' precedes positive amounts; without it, 123456 shows with no sign.
    void moneyTextShowsSignedEuros_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("withSign");
        QTest::addColumn<QString>("shown");
        QTest::addRow("income, signed") << qint64(123456) << true << QStringLiteral("+1.234,56\u00A0€");
        QTest::addRow("expense, signed") << qint64(-5) << true << QStringLiteral("-0,05\u00A0€");
        QTest::addRow("unsigned") << qint64(123456) << false << QStringLiteral("1.234,56\u00A0€");
    }
    void moneyTextShowsSignedEuros()
    {
        QFETCH(qint64, cents);
        QFETCH(bool, withSign);
        QFETCH(QString, shown);
        MoneyText amount(0, TextStyle::bodyMedium, withSign);
        amount.setCents(cents);
        QCOMPARE(amount.text(), shown);
    }

    // The tile must read as its label and then its current value. setValue replaces the first
    // value, and only visible StaticText children are collected, in child order.
    void statTileReadsAsItsLabelAndValue()
    {
        StatTile tile(QStringLiteral("Υπόλοιπο τώρα"), QStringLiteral("100,00\u00A0€"),
                      QStringLiteral("account_balance_wallet"));
        tile.setValue(QStringLiteral("200,00\u00A0€"));
        // Shown so that each child's invisible state comes from the tile's own layout rather than
        // from a hidden parent.
        tile.show();
        QCOMPARE(tile.value(), QStringLiteral("200,00\u00A0€"));
        QStringList read;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&tile);
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface *child = accessible->child(i);
            if (child->role() == QAccessible::StaticText && !child->state().invisible)
                read.append(child->text(QAccessible::Name));
        }
        QCOMPARE(read, (QStringList{QStringLiteral("Υπόλοιπο τώρα"), QStringLiteral("200,00\u00A0€")}));
    }
};

QTEST_MAIN(SharedElementsTest)
#include "shared_elements_test.moc"
