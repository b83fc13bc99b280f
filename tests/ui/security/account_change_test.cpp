/*
 * Drives the settings screen's password and e-mail change sheets against a fake server. The tests
 * check what the client validates, what each POST body carries, and how the screen reacts to
 * success, refusal and dismissal. Each test builds a SettingsFixture, optionally with two-factor
 * auth on, and registers a canned reply for the POST path. It then opens a sheet through start
 * with its row label, fills fields through type or send, and reads the recorded requests with
 * lastBody and count. Results that arrive later are awaited with QTRY polling, while the absence
 * of a request is checked after a short fixed wait.
 */
#include "ui/settings/settings_fixture.h"

#include "kit/text_field.h"

#include <QLabel>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// API paths the forms post to; the same strings both register replies and select recorded
// requests.
const std::string kPasswordPath = "/api/v1/me/password";
const std::string kEmailPath = "/api/v1/me/email";
// Field labels as the forms show them; form->field finds each field by this exact text.
const QString kCurrent = QStringLiteral("Τρέχων κωδικός");
const QString kNew = QStringLiteral("Νέος κωδικός (12+ χαρακτήρες)");
const QString kAgain = QStringLiteral("Ξανά ο νέος κωδικός");
const QString kCode = QStringLiteral("Κωδικός 2FA");
const QString kNewEmail = QStringLiteral("Νέο email");
const QString kPassword = QStringLiteral("Κωδικός");

// An empty text gives a body with no message key, so the client's own fallback wording has to
// appear; any other text is sent as the message.
Reply message(const std::string &text)
{
    return Reply::data(text.empty() ? Json::object() : Json{{"message", text}});
}

} // namespace

class AccountChangeTest : public QObject {
    Q_OBJECT

private slots:
    void passwordFieldsAreCheckedWhenSent_data()
    {
        QTest::addColumn<bool>("mfaEnabled");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("code");
        // The messages under the fields, in order: current, new, again, code (when shown).
        QTest::addColumn<QStringList>("errors");
        // Eleven characters counting the inner space; the Latin string below is eleven letters,
        // one short of the minimum.
        const QString twelve = QStringLiteral("δώδεκα γράμ");
        const QString eleven = QStringLiteral("abcdefghijk");
        QTest::addRow("11 characters") << false << "old" << eleven << eleven << ""
                                       << QStringList{"", "Τουλάχιστον 12 χαρακτήρες", ""};
        QTest::addRow("12 characters") << false << "old"
                                       << "abcdefghijkl"
                                       << "abcdefghijkl"
                                       << "" << QStringList{"", "", ""};
        // Eleven characters plus a trailing space make exactly twelve, and the row passes: the
        // length check counts spaces and does not trim.
        QTest::addRow("12 with spaces") << false << "old" << twelve + " " << twelve + " "
                                        << "" << QStringList{"", "", ""};
        // The two entries differ only in the case of the last letter, so the comparison is
        // case-sensitive, and the mismatch is reported under the repeat field.
        QTest::addRow("not the same") << false << "old"
                                      << "abcdefghijkl"
                                      << "abcdefghijkL"
                                      << "" << QStringList{"", "", "Δεν ταιριάζουν"};
        QTest::addRow("no current") << false << ""
                                    << "abcdefghijkl"
                                    << "abcdefghijkl"
                                    << "" << QStringList{"Υποχρεωτικό", "", ""};
        // With 2FA on, the code field is typed last, so its message is the fourth entry; without
        // 2FA the list has only three.
        QTest::addRow("2FA on, no code") << true << "old"
                                         << "abcdefghijkl"
                                         << "abcdefghijkl"
                                         << "" << QStringList{"", "", "", "Υποχρεωτικό"};
        QTest::addRow("2FA on, code") << true << "old"
                                      << "abcdefghijkl"
                                      << "abcdefghijkl"
                                      << "123456" << QStringList{"", "", "", ""};
    }
    void passwordFieldsAreCheckedWhenSent()
    {
        QFETCH(bool, mfaEnabled);
        QFETCH(QStringList, errors);
        SettingsFixture f(mfaEnabled);
        f.server.on("POST", kPasswordPath, message(""));
        SecurityForm *form = f.start(QStringLiteral("Αλλαγή κωδικού"));
        QVERIFY(form);
        QCOMPARE(f.sheetTitle(), QStringLiteral("Αλλαγή κωδικού"));
        QCOMPARE(form->actionButton()->text(), QStringLiteral("Αλλαγή"));
        // The code field exists only when two-factor auth is enabled for this fixture.
        QCOMPARE(form->field(kCode) != nullptr, mfaEnabled);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, again);
        QFETCH(QString, code);
        // Label and text pairs in the same order as the errors column, so the messages read back
        // below line up entry for entry.
        QList<std::pair<QString, QString>> typed{{kCurrent, current}, {kNew, next}, {kAgain, again}};
        if (mfaEnabled)
            typed.append({kCode, code});
        // Nothing is checked before the button is pressed.
        for (const auto &[label, text] : typed)
            type(form->field(label), text);
        // Typing alone leaves the new-password field without a message.
        QVERIFY(form->field(kNew)->errorText().isEmpty());
        QTest::mouseClick(form->actionButton(), Qt::LeftButton);

        QStringList shown;
        for (const auto &[label, text] : typed)
            shown.append(form->field(label)->errorText());
        QCOMPARE(shown, errors);
        // Only a row with no message at all should reach the server.
        const bool passes = std::all_of(errors.begin(), errors.end(), [](const QString &e) { return e.isEmpty(); });
        if (passes) {
            // Polling is needed because the request goes out asynchronously; exactly one POST is
            // expected.
            QTRY_COMPARE(f.server.count("POST", kPasswordPath), 1);
            const Json body = lastBody(f.server, "POST", kPasswordPath);
            QCOMPARE(textOf(body["currentPassword"]), current);
            QCOMPARE(textOf(body["newPassword"]), next);
            // Among the passing rows, the body carries a code key exactly when 2FA is on.
            QCOMPARE(body.contains("code"), mfaEnabled);
        } else {
            // A fixed 50 ms wait gives any stray request time to arrive before asserting that none
            // was sent.
            QTest::qWait(50);
            QCOMPARE(f.server.count("POST", kPasswordPath), 0);
        }
    }

    void passwordSuccessClosesAndSaysSo_data()
    {
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<QString>("shown");
        QTest::addRow("the server's words") << "Ο κωδικός άλλαξε παντού."
                                            << "Ο κωδικός άλλαξε παντού.";
        QTest::addRow("no words") << ""
                                  << "Ο κωδικός άλλαξε.";
    }
    void passwordSuccessClosesAndSaysSo()
    {
        QFETCH(QString, serverMessage);
        SettingsFixture f;
        // An empty serverMessage becomes a body without a message key, which selects the fallback
        // text in the second row.
        f.server.on("POST", kPasswordPath, message(serverMessage.toStdString()));
        SecurityForm *form = f.start(QStringLiteral("Αλλαγή κωδικού"));
        QVERIFY(form);
        // Passwords travel exactly as typed, spaces and all.
        SettingsFixture::send(form,
                              {{kCurrent, QStringLiteral(" old pass ")},
                               {kNew, QStringLiteral("  new password  ")},
                               {kAgain, QStringLiteral("  new password  ")}});
        // Success closes the sheet; the poll waits until no form sheet is visible in the window.
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        const Json body = lastBody(f.server, "POST", kPasswordPath);
        // The body holds exactly these two keys and nothing else.
        QCOMPARE(keysOf(body), (QStringList{"currentPassword", "newPassword"}));
        QCOMPARE(textOf(body["currentPassword"]), QStringLiteral(" old pass "));
        QCOMPARE(textOf(body["newPassword"]), QStringLiteral("  new password  "));
        // QTEST compares against the row's shown column: the server's words when given, otherwise
        // the client's fallback.
        QTEST(f.messageBarText(), "shown");
        // The session here goes on as it was.
        QCOMPARE(f.container->auth().state().status, AuthStatus::signedIn);
        QCOMPARE(f.router().location(), routes::kSettings);
    }

    void refusalIsShownInTheSheetWhichKeepsItsInput_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("path");
        QTest::addRow("password") << "Αλλαγή κωδικού" << QString::fromStdString(kPasswordPath);
        QTest::addRow("e-mail") << "Αλλαγή email" << QString::fromStdString(kEmailPath);
    }
    void refusalIsShownInTheSheetWhichKeepsItsInput()
    {
        QFETCH(QString, row);
        QFETCH(QString, path);
        SettingsFixture f;
        // Both change paths answer with a 401 refusal that carries its own message text.
        f.server.on("POST", path.toStdString(), Reply::error(401, "BAD_CREDENTIALS", "Λάθος κωδικός."));
        SecurityForm *form = f.start(row);
        QVERIFY(form);
        QList<std::pair<QString, QString>> typed;
        // Every text field of the form gets the same text, so the test need not know which fields
        // each form has.
        for (TextField *field : form->findChildren<TextField *>())
            typed.append({field->label(), QStringLiteral("κείμενο 12345")});
        SettingsFixture::send(form, typed);
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Λάθος κωδικός."));
        // The refusal keeps the very same form open rather than closing or replacing it.
        QCOMPARE(openForm<SecurityForm>(f.window.get()), form);
        for (const auto &[label, text] : typed)
            QCOMPARE(form->field(label)->text(), text);
        // The action button is usable again, so the user can correct the input and resend.
        QVERIFY(form->actionButton()->isEnabled());
    }

    void emailIsTrimmedAndTheCodeSentOnlyWhenTyped_data()
    {
        QTest::addColumn<bool>("mfaEnabled");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("keys");
        QTest::addRow("2FA off") << false << "" << QStringList{"password", "newEmail"};
        // Without a typed code, the body has no code key even with 2FA on, leaving the server to
        // decide whether one is needed.
        QTest::addRow("2FA on, no code: the server decides") << true << "" << QStringList{"password", "newEmail"};
        QTest::addRow("2FA on, code") << true << "123456" << QStringList{"password", "newEmail", "code"};
    }
    void emailIsTrimmedAndTheCodeSentOnlyWhenTyped()
    {
        QFETCH(bool, mfaEnabled);
        QFETCH(QString, code);
        SettingsFixture f(mfaEnabled);
        const std::string confirmation = "Σου στείλαμε σύνδεσμο επιβεβαίωσης.";
        f.server.on("POST", kEmailPath, message(confirmation));
        SettingsScreen *screen = f.settings();
        QVERIFY(screen);
        SecurityForm *form = f.start(QStringLiteral("Αλλαγή email"));
        QVERIFY(form);
        QCOMPARE(f.sheetTitle(), QStringLiteral("Αλλαγή email"));
        QCOMPARE(form->actionButton()->text(), QStringLiteral("Στείλε επιβεβαίωση"));
        QCOMPARE(form->field(kCode) != nullptr, mfaEnabled);
        QCOMPARE(form->field(kPassword)->lineEdit()->echoMode(), QLineEdit::Password);
        // Spaces around the address, and inside and around the password, show which of the two is
        // trimmed.
        QList<std::pair<QString, QString>> typed{{kNewEmail, QStringLiteral("  nea@example.gr ")},
                                                 {kPassword, QStringLiteral(" pass word ")}};
        if (mfaEnabled)
            typed.append({kCode, code});
        SettingsFixture::send(form, typed);
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        const Json body = lastBody(f.server, "POST", kEmailPath);
        QTEST(keysOf(body), "keys");
        QCOMPARE(textOf(body["newEmail"]), QStringLiteral("nea@example.gr"));
        // Only the e-mail is trimmed; the password keeps all its spaces.
        QCOMPARE(textOf(body["password"]), QStringLiteral(" pass word "));
        QCOMPARE(f.messageBarText(), QString::fromStdString(confirmation));
        // The new address counts only once confirmed: the user is not fetched again.
        QCOMPARE(f.server.count("GET", "/api/v1/me"), 1);
        QCOMPARE(screen->emailLabel()->text(), QStringLiteral("maria@example.gr"));
    }

    void emptyEmailFormIsSentAsItIs()
    {
        SettingsFixture f;
        f.server.on("POST", kEmailPath, Reply::error(400, "VALIDATION", "Μη έγκυρο email."));
        SecurityForm *form = f.start(QStringLiteral("Αλλαγή email"));
        QVERIFY(form);
        // Pressed with every field empty: unlike the password form, nothing is checked on the
        // client and the request goes out.
        QTest::mouseClick(form->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.count("POST", kEmailPath), 1);
        const Json body = lastBody(f.server, "POST", kEmailPath);
        // textOf yields an empty string for an empty, missing or non-string value alike, so these
        // checks only prove that no non-empty text was sent.
        QCOMPARE(textOf(body["newEmail"]), QString());
        QCOMPARE(textOf(body["password"]), QString());
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Μη έγκυρο email."));
    }

    void aDismissedSheetSendsNothing_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addRow("password") << "Αλλαγή κωδικού";
        QTest::addRow("e-mail") << "Αλλαγή email";
    }
    void aDismissedSheetSendsNothing()
    {
        QFETCH(QString, row);
        SettingsFixture f;
        SecurityForm *form = f.start(row);
        QVERIFY(form);
        // Something is typed so that the reopening below can show the input was not kept.
        type(form->findChildren<TextField *>().first(), QStringLiteral("κάτι"));
        f.dismissSheet();
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        // A short wait lets any late request surface before the POSTs on both paths are counted.
        QTest::qWait(50);
        QCOMPARE(f.server.count("POST", kPasswordPath) + f.server.count("POST", kEmailPath), 0);
        // A new opening starts empty.
        SecurityForm *again = f.start(row);
        QVERIFY(again);
        QVERIFY(again->findChildren<TextField *>().first()->text().isEmpty());
    }
};

QTEST_MAIN(AccountChangeTest)
#include "account_change_test.moc"
