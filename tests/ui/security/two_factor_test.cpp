/*
 * Drives the two-factor settings flows against a fake server. Enabling goes from a password sheet
 * through a QR sheet to a recovery-codes dialog, while the disable and new-codes rows each open
 * one sheet that posts a password and a code. SetupFixture registers successful setup and enable
 * replies and can walk up to the QR sheet. SettingsFixture supplies start(row), send(form,
 * fields), sheet(), dismissSheet() and the settings rows, whose labels show whether two-factor is
 * on. Tests read request bodies with lastBody, count requests to prove what was sent or fetched
 * again, and check which overlay is open after each step, including when replies fail or arrive
 * late.
 */
#include "ui/settings/settings_fixture.h"

#include "kit/icon_button.h"
#include "kit/qr_code_view.h"
#include "kit/text_field.h"
#include "ui/security/recovery_codes_dialog.h"

#include <QClipboard>
#include <QLabel>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Setup and enable belong to the enabling flow; disable and recovery-codes belong to the rows used
// when two-factor is on. All four are POSTs here.
const std::string kSetupPath = "/api/v1/me/mfa/setup";
const std::string kEnablePath = "/api/v1/me/mfa/enable";
const std::string kDisablePath = "/api/v1/me/mfa/disable";
const std::string kCodesPath = "/api/v1/me/mfa/recovery-codes";
// Row label that starts enabling. Tests also use it to tell that two-factor is still off, since
// the disable row takes its place once the fetched user carries the flag.
const QString kEnableRow = QStringLiteral("Ενεργοποίηση 2FA");
// Labels of the inputs, passed to send() and field() to choose which field to fill or read.
const QString kPassword = QStringLiteral("Κωδικός");
const QString kFirstCode = QStringLiteral("Ο 6ψήφιος κωδικός που δείχνει τώρα");
// Secret returned by the setup reply; the QR sheet must show it as selectable text.
const QString kSecret = QStringLiteral("JBFHX9CSUMMI2IFV");
// Shown in the dialog one per line, as "aaaa-1111\nbbbb-2222\ncccc-3333".
const QStringList kCodes{"aaaa-1111", "bbbb-2222", "cccc-3333"};

Reply setupAnswer()
{
    // The otpauth URL repeats the same secret that is sent on its own in the "secret" field.
    return Reply::data(
        Json{{"secret", kSecret.toStdString()},
             {"otpauthUrl", "otpauth://totp/Mirvo:maria%40example.gr?secret=JBFHX9CSUMMI2IFV&issuer=Mirvo"}});
}

// Wraps the codes as {"recoveryCodes": [...]}, the shape both the enable and the regenerate
// replies take here.
Reply codesAnswer(const QStringList &codes = kCodes)
{
    Json list = Json::array();
    for (const QString &code : codes)
        list.push_back(code.toStdString());
    return Reply::data(Json{{"recoveryCodes", list}});
}

RecoveryCodesDialog *codesDialog(QWidget *window)
{
    // Returns the open dialog or null, so tests use it both to wait for the dialog and to check
    // that none is shown.
    return openOverlay<RecoveryCodesDialog>(window);
}

// Exact text match over all descendant labels, returning the first hit, or null when none matches.
QLabel *labelWithText(QWidget *parent, const QString &text)
{
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Two-factor off, set up to the sheet with the QR code.
struct SetupFixture : SettingsFixture {
    SetupFixture()
    {
        // Both replies are registered up front, so a test runs through setup and enable unless it
        // overrides a route.
        server.on("POST", kSetupPath, setupAnswer());
        server.on("POST", kEnablePath, codesAnswer());
    }

    SecurityForm *openQrSheet()
    {
        // Returns null when the row cannot be started or the QR title never appears. The password
        // is sent with spaces around it, and the setup body keeps them.
        SecurityForm *form = start(kEnableRow);
        if (!form)
            return nullptr;
        send(form, {{kPassword, QStringLiteral(" my password ")}});
        if (!QTest::qWaitFor([this] { return sheetTitle() == QStringLiteral("Σάρωσε το QR"); }))
            return nullptr;
        return sheet();
    }
};

} // namespace

class TwoFactorTest : public QObject {
    Q_OBJECT

private slots:
    void setupRunsFromPasswordToRecoveryCodes()
    {
        SetupFixture f;
        SecurityForm *passwordSheet = f.start(kEnableRow);
        QVERIFY(passwordSheet);
        QCOMPARE(f.sheetTitle(), QStringLiteral("Ενεργοποίηση 2FA"));
        QVERIFY(labelWithText(passwordSheet, QStringLiteral("Επιβεβαίωσε τον κωδικό σου για να ξεκινήσει η ρύθμιση.")));
        // Focus must land in the password field when the sheet opens.
        QCOMPARE(passwordSheet->field(kPassword)->lineEdit(), QApplication::focusWidget());
        QCOMPARE(passwordSheet->actionButton()->text(), QStringLiteral("Συνέχεια"));
        SettingsFixture::send(passwordSheet, {{kPassword, QStringLiteral(" my password ")}});
        QTRY_COMPARE(f.sheetTitle(), QStringLiteral("Σάρωσε το QR"));
        // The password reaches the setup body untrimmed, spaces included.
        QCOMPARE(textOf(lastBody(f.server, "POST", kSetupPath)["password"]), QStringLiteral(" my password "));

        SecurityForm *qrSheet = f.sheet();
        auto *qr = qrSheet->findChild<QrCodeView *>();
        QVERIFY(qr && qr->isVisible());
        QVERIFY(qr->moduleCount() > 0);
        // The QR view has a fixed 200 by 200 size and an accessible name. The secret is also shown
        // as mouse-selectable text in a fixed-pitch font, checked either on the font itself or on
        // what QFontInfo resolves.
        QCOMPARE(qr->size(), QSize(200, 200));
        QVERIFY(!accessibleNameOf(qr).isEmpty());
        QLabel *secret = labelWithText(qrSheet, kSecret);
        QVERIFY(secret);
        QVERIFY(secret->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(secret->font().fixedPitch() || QFontInfo(secret->font()).fixedPitch());
        QGuiApplication::clipboard()->clear();
        // The first IconButton found on the sheet copies the secret, and this copy leaves the
        // message bar empty, unlike the dialog's copy below.
        QTest::mouseClick(qrSheet->findChild<IconButton *>(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), kSecret);
        QCOMPARE(f.messageBarText(), QString());

        // Enabled: the user fetched again carries the flag.
        f.server.on("GET", "/api/v1/me", Reply::data(userWithMfa(true)));
        // User fetches are counted before enabling, so the check below proves that exactly one
        // more follows a successful enable.
        const int fetches = f.server.count("GET", "/api/v1/me");
        SettingsFixture::send(qrSheet, {{kFirstCode, QStringLiteral("  123456 ")}});
        QTRY_VERIFY(codesDialog(f.window.get()));
        // The enable body holds only "code", trimmed from "  123456 " to "123456".
        QCOMPARE(keysOf(lastBody(f.server, "POST", kEnablePath)), QStringList{"code"});
        QCOMPARE(textOf(lastBody(f.server, "POST", kEnablePath)["code"]), QStringLiteral("123456"));
        QCOMPARE(f.server.count("GET", "/api/v1/me"), fetches + 1);
        // After enabling, the QR sheet is gone, and the row switches to the disable label once the
        // refetched user carries the flag.
        QVERIFY(!openOverlay<FormSheet>(f.window.get()));
        QTRY_VERIFY(f.settings()->row(QStringLiteral("Απενεργοποίηση 2FA")));

        RecoveryCodesDialog *dialog = codesDialog(f.window.get());
        QCOMPARE(dialog->codesLabel()->text(), QStringLiteral("aaaa-1111\nbbbb-2222\ncccc-3333"));
        QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("aaaa-1111\nbbbb-2222\ncccc-3333"));
        QCOMPARE(f.messageBarText(), QStringLiteral("Αντιγράφηκαν."));
        // Copying keeps the same dialog open; the done button then closes it.
        QCOMPARE(codesDialog(f.window.get()), dialog);
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!codesDialog(f.window.get()));
    }

    void recoveryCodesStayUntilTheUserSaysSaved()
    {
        // The dialog is opened on a bare window, outside any settings flow.
        QWidget window;
        window.resize(800, 600);
        window.show();
        showRecoveryCodes(&window, kCodes);
        RecoveryCodesDialog *dialog = codesDialog(&window);
        QVERIFY(dialog);
        // Escape and a click at (2, 2) must not close the dialog. After a short wait it is still
        // the same dialog, and the done button labelled "Τους φύλαξα" then closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::qWait(20);
        QCOMPARE(codesDialog(&window), dialog);
        QCOMPARE(dialog->doneButton()->text(), QStringLiteral("Τους φύλαξα"));
        QTest::keyClick(dialog->doneButton(), Qt::Key_Return);
        QTRY_VERIFY(!codesDialog(&window));
    }

    void closingThePasswordSheetEndsTheSetup_data()
    {
        // Run both untouched and after a 401. In either case closing the password sheet opens no
        // other overlay and sends no enable request, and the setup POST count is 1 or 0
        // accordingly.
        QTest::addColumn<bool>("failedFirst");
        QTest::addRow("nothing sent") << false;
        QTest::addRow("after a refusal") << true;
    }
    void closingThePasswordSheetEndsTheSetup()
    {
        QFETCH(bool, failedFirst);
        SettingsFixture f;
        f.server.on("POST", kSetupPath, Reply::error(401, "BAD_CREDENTIALS", "Λάθος κωδικός."));
        SecurityForm *form = f.start(kEnableRow);
        QVERIFY(form);
        if (failedFirst) {
            SettingsFixture::send(form, {{kPassword, QStringLiteral("wrong")}});
            QTRY_COMPARE(f.messageBarText(), QStringLiteral("Λάθος κωδικός."));
            // A refused password keeps the same sheet, with the typed text still in the field.
            QCOMPARE(f.sheet(), form);
            QCOMPARE(form->field(kPassword)->text(), QStringLiteral("wrong"));
        }
        f.dismissSheet();
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        // The short wait gives any late overlay time to appear before checking that none did.
        QTest::qWait(50);
        QVERIFY(!openOverlay<ModalOverlay>(f.window.get()));
        QCOMPARE(f.server.count("POST", kSetupPath), failedFirst ? 1 : 0);
        QCOMPARE(f.server.count("POST", kEnablePath), 0);
    }

    // Closing at the QR step sends no enable, shows no codes and leaves the enable row in place.
    void closingTheQrSheetWithoutEnablingShowsNoCodes()
    {
        SetupFixture f;
        QVERIFY(f.openQrSheet());
        f.dismissSheet();
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        QTest::qWait(50);
        QVERIFY(!codesDialog(f.window.get()));
        QCOMPARE(f.server.count("POST", kEnablePath), 0);
        QVERIFY(f.settings()->row(kEnableRow));
    }

    void codesKeptWhenTheUserCannotBeFetchedAreShownOnClosing()
    {
        SetupFixture f;
        SecurityForm *qrSheet = f.openQrSheet();
        QVERIFY(qrSheet);
        // Enable succeeds but the user refetch fails with 500. The error shows, the QR sheet
        // stays, and the codes already received appear only once that sheet is closed.
        f.server.on("GET", "/api/v1/me", Reply::error(500, "ERROR", "Σφάλμα διακομιστή"));
        SettingsFixture::send(qrSheet, {{kFirstCode, QStringLiteral("123456")}});
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Σφάλμα διακομιστή"));
        QCOMPARE(f.sheet(), qrSheet);
        QVERIFY(!codesDialog(f.window.get()));
        f.dismissSheet();
        QTRY_VERIFY(codesDialog(f.window.get()));
        QCOMPARE(codesDialog(f.window.get())->codesLabel()->text(), kCodes.join(QLatin1Char('\n')));
        // The status changes only with a successful fetch of the user.
        QVERIFY(f.settings()->row(kEnableRow));
    }

    // The enable reply is held until after the sheet closes. The codes that then arrive are not
    // shown, yet the user is still fetched again and the row switches to disable.
    void codesArrivingAfterTheQrSheetClosedAreNeverShown()
    {
        SetupFixture f;
        SecurityForm *qrSheet = f.openQrSheet();
        QVERIFY(qrSheet);
        Reply held = codesAnswer();
        held.held = true;
        f.server.on("POST", kEnablePath, held);
        SettingsFixture::send(qrSheet, {{kFirstCode, QStringLiteral("123456")}});
        // A held count of 1 proves the enable request reached the server before the sheet is
        // closed.
        QTRY_COMPARE(f.server.heldCount(), 1);
        f.dismissSheet();
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        f.server.on("GET", "/api/v1/me", Reply::data(userWithMfa(true)));
        f.server.releaseHeld();
        // Two-factor is on at the server all the same: the user is fetched again.
        QTRY_VERIFY(f.settings()->row(QStringLiteral("Απενεργοποίηση 2FA")));
        QVERIFY(!codesDialog(f.window.get()));
    }

    // For both rows the code is trimmed of spaces and tabs and sent even when empty, while the
    // password goes out as typed. The code's label differs between the two rows.
    void disableAndRegenerateTrimTheCodeAndSendItEvenEmpty_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("codeLabel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("path");
        const QString disable = QStringLiteral("Απενεργοποίηση 2FA");
        const QString regenerate = QStringLiteral("Νέοι κωδικοί ανάκτησης");
        const QString disableCode = QStringLiteral("Κωδικός 2FA ή ανάκτησης");
        const QString code = QStringLiteral("Κωδικός 2FA");
        const QString disablePath = QString::fromStdString(kDisablePath);
        const QString codesPath = QString::fromStdString(kCodesPath);
        QTest::addRow("disable, spaces around") << disable << disableCode << " 654321  "
                                                << "654321" << disablePath;
        QTest::addRow("disable, empty") << disable << disableCode << ""
                                        << "" << disablePath;
        QTest::addRow("regenerate, spaces around") << regenerate << code << "\t654321 "
                                                   << "654321" << codesPath;
        QTest::addRow("regenerate, empty") << regenerate << code << ""
                                           << "" << codesPath;
    }
    void disableAndRegenerateTrimTheCodeAndSendItEvenEmpty()
    {
        QFETCH(QString, row);
        QFETCH(QString, codeLabel);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, path);
        // Constructed with true, unlike the enabling tests, since these rows are the ones offered
        // when two-factor is on.
        SettingsFixture f(true);
        f.server.on("POST", kDisablePath, Reply::data(Json::object()));
        f.server.on("POST", kCodesPath, codesAnswer());
        SecurityForm *form = f.start(row);
        QVERIFY(form);
        QCOMPARE(f.sheetTitle(), row);
        SettingsFixture::send(form, {{kPassword, QStringLiteral(" secret ")}, {codeLabel, typed}});
        QTRY_VERIFY(!openOverlay<FormSheet>(f.window.get()));
        const Json body = lastBody(f.server, "POST", path.toStdString());
        // keysOf must give exactly these two keys in this order.
        QCOMPARE(keysOf(body), (QStringList{"password", "code"}));
        QCOMPARE(textOf(body["password"]), QStringLiteral(" secret "));
        QCOMPARE(textOf(body["code"]), sent);
    }

    // Disabling shows a confirmation, closes the sheet, returns to the enable row after the
    // refetch, and even after a wait shows no codes dialog.
    void disablingRefreshesTheUserAndShowsNoCodes()
    {
        SettingsFixture f(true);
        f.server.on("POST", kDisablePath, Reply::data(Json::object()));
        SecurityForm *form = f.start(QStringLiteral("Απενεργοποίηση 2FA"));
        QVERIFY(form);
        QVERIFY(labelWithText(form, QStringLiteral("Ο λογαριασμός σου θα προστατεύεται μόνο από τον κωδικό.")));
        QCOMPARE(form->actionButton()->text(), QStringLiteral("Απενεργοποίηση"));
        f.server.on("GET", "/api/v1/me", Reply::data(userWithMfa(false)));
        SettingsFixture::send(form,
                              {{kPassword, QStringLiteral("pass")},
                               {QStringLiteral("Κωδικός 2FA ή ανάκτησης"), QStringLiteral("123456")}});
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Το 2FA απενεργοποιήθηκε."));
        QVERIFY(!openOverlay<FormSheet>(f.window.get()));
        QTRY_VERIFY(f.settings()->row(kEnableRow));
        QTest::qWait(50);
        QVERIFY(!codesDialog(f.window.get()));
    }

    // The returned codes, two here, are shown, and the GET count stays unchanged, so no user fetch
    // follows regenerating.
    void regeneratingShowsTheNewCodesWithoutFetchingTheUser()
    {
        SettingsFixture f(true);
        const QStringList fresh{"dddd-4444", "eeee-5555"};
        f.server.on("POST", kCodesPath, codesAnswer(fresh));
        SecurityForm *form = f.start(QStringLiteral("Νέοι κωδικοί ανάκτησης"));
        QVERIFY(form);
        QVERIFY(labelWithText(form, QStringLiteral("Οι παλιοί κωδικοί ανάκτησης παύουν να ισχύουν.")));
        QCOMPARE(form->actionButton()->text(), QStringLiteral("Δημιουργία"));
        const int fetches = f.server.count("GET", "/api/v1/me");
        SettingsFixture::send(form, {{kPassword, QStringLiteral("pass")}, {QStringLiteral("Κωδικός 2FA"), "123456"}});
        QTRY_VERIFY(codesDialog(f.window.get()));
        QCOMPARE(codesDialog(f.window.get())->codesLabel()->text(), QStringLiteral("dddd-4444\neeee-5555"));
        QCOMPARE(f.server.count("GET", "/api/v1/me"), fetches);
    }

    void refusalsStayInTheSheet_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("path");
        QTest::addRow("disable") << "Απενεργοποίηση 2FA" << QString::fromStdString(kDisablePath);
        QTest::addRow("regenerate") << "Νέοι κωδικοί ανάκτησης" << QString::fromStdString(kCodesPath);
    }
    // A 403 on either route keeps the sheet open with the password still typed and shows no codes.
    // Only the password field is filled here.
    void refusalsStayInTheSheet()
    {
        QFETCH(QString, row);
        QFETCH(QString, path);
        SettingsFixture f(true);
        f.server.on("POST", path.toStdString(), Reply::error(403, "MFA_INVALID", "Λάθος κωδικός 2FA."));
        SecurityForm *form = f.start(row);
        QVERIFY(form);
        SettingsFixture::send(form, {{kPassword, QStringLiteral("pass")}});
        QTRY_COMPARE(f.messageBarText(), QStringLiteral("Λάθος κωδικός 2FA."));
        QCOMPARE(f.sheet(), form);
        QCOMPARE(form->field(kPassword)->text(), QStringLiteral("pass"));
        QVERIFY(!codesDialog(f.window.get()));
    }
};

QTEST_MAIN(TwoFactorTest)
#include "two_factor_test.moc"
