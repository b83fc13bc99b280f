/*
 * Checks keyboard behaviour of overlays, form fields and the login page in a real, active window.
 * Three openers build a confirmation, a server-address dialog and a form sheet, and each returns
 * the overlay with its controls named as the data rows name them; kOverlays lets a row pick its
 * opener by name. Tests focus a control, send a key and read the overlay's finished signal through
 * answerOf, or walk the tab chain to check that every stop is visible and named. The last test
 * minimises and restores the login window and expects both focus and typed text to survive.
 */
#include "ui/app_fixture.h"

#include "core/server_url.h"
#include "kit/button.h"
#include "kit/confirm_dialog.h"
#include "kit/dropdown_field.h"
#include "kit/form_sheet.h"
#include "kit/switch.h"
#include "kit/text_field.h"
#include "look/theme.h"
#include "secure_store/secure_store.h"
#include "support/tab_chain.h"
#include "support/test_clock.h"
#include "ui/elements/amount_field.h"
#include "ui/elements/date_field.h"
#include "ui/route_names.h"
#include "ui/signin/login_screen.h"
#include "ui/signin/server_link.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// An overlay open in a window, with its controls under the names that the tables use.
struct OpenOverlay {
    ModalOverlay *overlay;
    // Keyed by the button labels or "field", the same text the data rows use to pick a control.
    QHash<QString, QWidget *> controls;
};

// Takes a ServerUrl only to share the signature of openServerDialog, so all three openers fit the
// kOverlays table.
OpenOverlay openConfirmation(QWidget *window, ServerUrl &)
{
    auto *dialog
        = new ConfirmDialog(window, QStringLiteral("Διαγραφή λογαριασμού;"),
                            QStringLiteral("Οι κινήσεις του θα διαγραφούν."), QStringLiteral("Διαγραφή"), true);
    dialog->open();
    return {dialog,
            {{QStringLiteral("Άκυρο"), dialog->cancelButton()}, {QStringLiteral("Διαγραφή"), dialog->confirmButton()}}};
}

OpenOverlay openServerDialog(QWidget *window, ServerUrl &serverUrl)
{
    auto *dialog = new ServerDialog(window, serverUrl);
    dialog->field()->setText(QStringLiteral("https://new.example"));
    dialog->open();
    return {dialog,
            {{QStringLiteral("field"), dialog->field()->lineEdit()},
             {QStringLiteral("Άκυρο"), dialog->cancelButton()},
             {QStringLiteral("Αποθήκευση"), dialog->saveButton()}}};
}

// A record's form: a field, a destructive outlined action and the filled main action.
OpenOverlay openFormSheet(QWidget *window, ServerUrl &)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *name = new TextField(QStringLiteral("Όνομα"));
    auto *remove = new Button(QStringLiteral("Διαγραφή"), Button::Variant::outlined);
    remove->setDestructive(true);
    auto *save = new Button(QStringLiteral("Αποθήκευση"));
    layout->addWidget(name);
    layout->addWidget(remove);
    layout->addWidget(save);
    auto *sheet = new FormSheet(window, QStringLiteral("Κατηγορία"), content);
    // Each button ends the sheet with its own answer, so the recorded answer shows which button
    // acted.
    QObject::connect(remove, &Button::clicked, sheet, [sheet] { sheet->finish(QStringLiteral("deleted")); });
    QObject::connect(save, &Button::clicked, sheet, [sheet] { sheet->finish(QStringLiteral("saved")); });
    sheet->open();
    return {sheet,
            {{QStringLiteral("field"), name->lineEdit()},
             {QStringLiteral("Διαγραφή"), remove},
             {QStringLiteral("Αποθήκευση"), save}}};
}

// Maps the overlay names used in the data rows to their openers; every row must name one of these
// three entries.
const QHash<QString, std::function<OpenOverlay(QWidget *, ServerUrl &)>> kOverlays = {
    {QStringLiteral("confirmation"), openConfirmation},
    {QStringLiteral("server dialog"), openServerDialog},
    {QStringLiteral("form sheet"), openFormSheet},
};

// How the overlay ended: "dismissed", its answer as text, or "open".
QString answerOf(const QSignalSpy &finished)
{
    if (finished.isEmpty())
        return QStringLiteral("open");
    // The first argument of the first emission. An invalid QVariant marks a dismissal; anything
    // else is the answer, so a confirmation's bool reads as "true" or "false".
    const QVariant answer = finished.first().first();
    return answer.isValid() ? answer.toString() : QStringLiteral("dismissed");
}

// Only requests activation. Each caller still waits with qWaitForWindowActive before relying on
// focus.
std::unique_ptr<QWidget> activeWindow(int width)
{
    auto window = std::make_unique<QWidget>();
    window->resize(width, 700);
    window->show();
    window->activateWindow();
    return window;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    MemorySecretStore m_store;
    // Declared after m_store because it is built on it, and members initialise in declaration
    // order.
    ServerUrl m_serverUrl{m_store, QStringLiteral("https://mirvo.example")};

private slots:
    void initTestCase()
    {
        Theme::install(*qApp);
        ModalOverlay::setAnimationsEnabled(false);
    }

    // Enter and Space press whichever button has the focus, so Άκυρο answers false in the
    // confirmation and dismisses the server dialog. Enter in a field acts as the main action, and
    // Escape dismisses the overlay even when the destructive button has the focus.
    void keysActOnTheFocusedControl_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        // The table stores keys as int, and the test casts them back to Qt::Key when sending.
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        const int escape = Qt::Key_Escape;
        QTest::addRow("confirmation: Enter on Άκυρο") << "confirmation"
                                                      << "Άκυρο" << enter << "false";
        QTest::addRow("confirmation: Space on Άκυρο") << "confirmation"
                                                      << "Άκυρο" << space << "false";
        QTest::addRow("confirmation: Enter on Διαγραφή") << "confirmation"
                                                         << "Διαγραφή" << enter << "true";
        QTest::addRow("confirmation: Space on Διαγραφή") << "confirmation"
                                                         << "Διαγραφή" << space << "true";
        QTest::addRow("confirmation: Escape on Διαγραφή") << "confirmation"
                                                          << "Διαγραφή" << escape << "dismissed";
        QTest::addRow("server dialog: Enter in the field") << "server dialog"
                                                           << "field" << enter << "https://new.example";
        QTest::addRow("server dialog: Enter on Άκυρο") << "server dialog"
                                                       << "Άκυρο" << enter << "dismissed";
        QTest::addRow("server dialog: Space on Άκυρο") << "server dialog"
                                                       << "Άκυρο" << space << "dismissed";
        QTest::addRow("server dialog: Enter on Αποθήκευση") << "server dialog"
                                                            << "Αποθήκευση" << enter << "https://new.example";
        QTest::addRow("server dialog: Escape in the field") << "server dialog"
                                                            << "field" << escape << "dismissed";
        QTest::addRow("form sheet: Enter in the field") << "form sheet"
                                                        << "field" << enter << "saved";
        QTest::addRow("form sheet: Enter on Διαγραφή") << "form sheet"
                                                       << "Διαγραφή" << enter << "deleted";
        QTest::addRow("form sheet: Space on Διαγραφή") << "form sheet"
                                                       << "Διαγραφή" << space << "deleted";
        QTest::addRow("form sheet: Enter on Αποθήκευση") << "form sheet"
                                                         << "Αποθήκευση" << enter << "saved";
        QTest::addRow("form sheet: Escape in the field") << "form sheet"
                                                         << "field" << escape << "dismissed";
        QTest::addRow("form sheet: Escape on Διαγραφή") << "form sheet"
                                                        << "Διαγραφή" << escape << "dismissed";
    }
    void keysActOnTheFocusedControl()
    {
        QFETCH(QString, overlay);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(QString, answer);
        auto window = activeWindow(800);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const OpenOverlay open = kOverlays.value(overlay)(window.get(), m_serverUrl);
        QSignalSpy finished(open.overlay, &ModalOverlay::finished);
        QWidget *control = open.controls.value(focused);
        control->setFocus(Qt::TabFocusReason);
        // Confirms the focus really moved before the key is sent, so a focus failure shows up
        // apart from a key failure.
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key(key));
        // Saving an address waits for the secure store.
        QTRY_COMPARE(answerOf(finished), answer);
    }

    void autofocusFieldKeepsTheFocusInASheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addRow("dialog") << 800;
        QTest::addRow("bottom sheet") << 500;
    }
    // The amount field, built with true as its second argument, must take the focus on opening
    // instead of the note field above it, in both the dialog and the bottom-sheet placement.
    void autofocusFieldKeepsTheFocusInASheet()
    {
        QFETCH(int, width);
        auto window = activeWindow(width);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(new TextField(QStringLiteral("Σημείωση")));
        auto *amount = new AmountField(QStringLiteral("Ποσό"), true);
        layout->addWidget(amount);
        auto *sheet = new FormSheet(window.get(), QStringLiteral("Νέα κίνηση"), content);
        sheet->open();
        QCOMPARE(QApplication::focusWidget(), amount->lineEdit());
    }

    void overlayTabStopsAreVisibleAndNamed_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::addRow("confirmation") << "confirmation";
        QTest::addRow("server dialog") << "server dialog";
        QTest::addRow("form sheet") << "form sheet";
    }
    void overlayTabStopsAreVisibleAndNamed()
    {
        QFETCH(QString, overlay);
        auto window = activeWindow(800);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const OpenOverlay open = kOverlays.value(overlay)(window.get(), m_serverUrl);
        // Every tab stop must be visible and named, and the loop checks that the tab chain walked
        // from the overlay contains each of its listed controls.
        verifyTabStopsVisibleAndNamed(open.overlay);
        // Tab stays inside the overlay and reaches every control of it.
        for (QWidget *control : open.controls)
            QVERIFY(walkTabChain(open.overlay).contains(control));
    }

    void formFieldsTabStopsAreVisibleAndNamed_data()
    {
        QTest::addColumn<int>("width");
        QTest::addRow("dialog") << 800;
        QTest::addRow("bottom sheet") << 500;
    }
    // One of each field kind goes into a sheet: an amount, a password, a clearable note holding
    // text, two date fields, a one-item dropdown, a switch and a button. The test runs at both
    // widths, so tab stops are checked in the dialog and in the bottom sheet.
    void formFieldsTabStopsAreVisibleAndNamed()
    {
        QFETCH(int, width);
        TestClock clock;
        auto window = activeWindow(width);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(new AmountField(QStringLiteral("Ποσό"), true));
        auto *password = new TextField(QStringLiteral("Κωδικός"));
        password->setPasswordMode(true);
        layout->addWidget(password);
        auto *note = new TextField(QStringLiteral("Σημείωση"));
        note->setClearable(true);
        note->setText(QStringLiteral("Καφές"));
        layout->addWidget(note);
        layout->addWidget(new DateField(QStringLiteral("Ημερομηνία"), QStringLiteral("2026-03-05"), false, clock));
        layout->addWidget(new DateField(QStringLiteral("Λήξη"), QStringLiteral("2026-12-31"), true, clock));
        auto *account = new DropdownField(QStringLiteral("Λογαριασμός"));
        account->setItems({{QStringLiteral("Μετρητά"), 1, QStringLiteral("payments"), {}}});
        account->setCurrentIndex(0);
        layout->addWidget(account);
        layout->addWidget(new Switch(QStringLiteral("Επαναλαμβανόμενη")));
        layout->addWidget(new Button(QStringLiteral("Αποθήκευση")));
        auto *sheet = new FormSheet(window.get(), QStringLiteral("Νέα κίνηση"), content);
        sheet->open();
        verifyTabStopsVisibleAndNamed(sheet);
    }

    void restoringTheWindowLeavesTheFocusWhereItWas()
    {
        // The fixture settles on the login page, where the email field holds the focus; the test
        // then moves the focus to the password field and types into it.
        AppFixture app(false);
        QTRY_VERIFY(app.settledAt(routes::kLogin));
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        auto *login = app.pageAs<LoginScreen>();
        QVERIFY(login);
        // The first field takes the keyboard when the page is first shown.
        QCOMPARE(app.window->focusWidget(), login->emailField()->lineEdit());
        QLineEdit *password = login->passwordField()->lineEdit();
        password->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(password, QStringLiteral("secret-1"));

        // Events are processed after each change so that the minimise and the restore are handled
        // before the focus and the text are read.
        app.window->showMinimized();
        QApplication::processEvents();
        app.window->showNormal();
        QApplication::processEvents();
        QCOMPARE(app.window->focusWidget(), password);
        QCOMPARE(password->text(), QStringLiteral("secret-1"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
