/*
 * Checks account deletion: confirmsDeletion accepts only the exact capitalised Greek word, with
 * surrounding whitespace allowed, and the form sends DELETE /api/v1/me only when that word was
 * typed. DeletionFixture starts with a successful DELETE reply and waits for the dashboard before
 * opening the form, with or without a two-factor code field. It can also check whether a refresh
 * of the stored tokens still yields a value. A successful deletion must sign out, drop the stored
 * session and land on the login route; a refusal must keep the form, the typed text and the
 * session.
 */
#include "ui/app_fixture.h"
#include "ui/record_screen_helpers.h"

#include "kit/button.h"
#include "ui/route_names.h"
#include "ui/settings/account_deletion.h"

using namespace mirvo;
using namespace mirvo::test;

namespace {

const std::string kMePath = "/api/v1/me";
// Expected when the confirmation word is wrong; in that case the form stays open and nothing is
// sent.
const QString kCapitalsMessage = QStringLiteral("Γράψε ΔΙΑΓΡΑΦΗ με κεφαλαία.");

struct DeletionFixture : AppFixture {
    DeletionFixture()
        : AppFixture(true)
    {
        // Default success reply; the refusal test overrides it before opening the form.
        server.on("DELETE", kMePath, Reply::data(Json::object()));
    }

    // Returns null when the dashboard is not reached or the form never appears. mfaEnabled decides
    // whether the form has a code field.
    AccountDeletionForm *open(bool mfaEnabled)
    {
        if (!QTest::qWaitFor([this] { return settledAt(routes::kDashboard); }))
            return nullptr;
        showAccountDeletion(page(), container->repo(), container->auth(), mfaEnabled);
        return QTest::qWaitFor([this] { return openForm<AccountDeletionForm>(window.get()) != nullptr; })
            ? openForm<AccountDeletionForm>(window.get())
            : nullptr;
    }

    static void press(AccountDeletionForm *form)
    {
        // Presses through focus and Space, as from the keyboard.
        form->deleteButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->deleteButton(), Qt::Key_Space);
    }

    // A refresh that yields a value means a session is still stored; after sign-out it must yield
    // none.
    bool hasStoredSession() { return runTask(container->tokens().refresh()).has_value(); }
};

} // namespace

class DeletionTest : public QObject {
    Q_OBJECT

private slots:
    // Trimming is allowed, but lower case, accents, Latin letters that look Greek, an inner space
    // or an empty string are all refused.
    void onlyTheCapitalWordIsAccepted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("the word") << "ΔΙΑΓΡΑΦΗ" << true;
        QTest::addRow("spaces around it") << "  ΔΙΑΓΡΑΦΗ \t" << true;
        QTest::addRow("small letters") << "διαγραφη" << false;
        QTest::addRow("small letters with accent") << "διαγραφή" << false;
        QTest::addRow("capitals with accent") << "ΔΙΑΓΡΑΦΉ" << false;
        QTest::addRow("Latin look-alikes") << "ΔIAΓPAΦH" << false;
        QTest::addRow("a space inside") << "ΔΙΑ ΓΡΑΦΗ" << false;
        QTest::addRow("nothing") << "" << false;
    }
    void onlyTheCapitalWordIsAccepted()
    {
        QFETCH(QString, typed);
        QTEST(confirmsDeletion(typed), "accepted");
    }

    void aWrongWordSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addRow("small letters") << "διαγραφη";
        QTest::addRow("accented") << "ΔΙΑΓΡΑΦΉ";
        QTest::addRow("Latin look-alikes") << "ΔIAΓPAΦH";
    }
    // Each wrong word must show kCapitalsMessage, send no DELETE, and leave the same form with the
    // text as typed.
    void aWrongWordSendsNothing()
    {
        QFETCH(QString, typed);
        DeletionFixture f;
        AccountDeletionForm *form = f.open(false);
        QVERIFY(form);
        type(form->passwordField(), "σωστός κωδικός");
        type(form->confirmationField(), typed);
        DeletionFixture::press(form);
        QTRY_COMPARE(f.messageBarText(), kCapitalsMessage);
        QCOMPARE(f.server.count("DELETE", kMePath), 0);
        QCOMPARE(openForm<AccountDeletionForm>(f.window.get()), form);
        QCOMPARE(form->confirmationField()->text(), typed);
    }

    // "code" is in the body only when one was typed, so two-factor on with an empty code sends the
    // same two keys as two-factor off.
    void deletionSendsWhatWasTypedAndSignsOut_data()
    {
        QTest::addColumn<bool>("mfaEnabled");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("keys");
        QTest::addRow("two-factor off") << false << "" << QStringList{"password", "confirm"};
        QTest::addRow("two-factor on, code typed") << true << "123456" << QStringList{"password", "confirm", "code"};
        QTest::addRow("two-factor on, no code") << true << "" << QStringList{"password", "confirm"};
    }
    void deletionSendsWhatWasTypedAndSignsOut()
    {
        QFETCH(bool, mfaEnabled);
        QFETCH(QString, code);
        DeletionFixture f;
        AccountDeletionForm *form = f.open(mfaEnabled);
        QVERIFY(form);
        // The code field exists exactly when the form was opened with two-factor on.
        QCOMPARE(form->codeField() != nullptr, mfaEnabled);
        type(form->passwordField(), " κωδικός με κενά ");
        if (form->codeField())
            type(form->codeField(), code);
        type(form->confirmationField(), " ΔΙΑΓΡΑΦΗ ");
        DeletionFixture::press(form);
        QTRY_VERIFY(f.settledAt(routes::kLogin));
        QCOMPARE(f.container->auth().state().status, AuthStatus::signedOut);
        QVERIFY(!f.hasStoredSession());
        QVERIFY(!openOverlay<FormSheet>(f.window.get()));
        QCOMPARE(f.server.count("DELETE", kMePath), 1);
        const Json body = lastBody(f.server, "DELETE", kMePath);
        QTEST(keysOf(body), "keys");
        // The password goes out with its spaces, while the confirmation is trimmed to the bare
        // word.
        QCOMPARE(textOf(body["password"]), " κωδικός με κενά ");
        QCOMPARE(textOf(body["confirm"]), "ΔΙΑΓΡΑΦΗ");
        if (!code.isEmpty())
            QCOMPARE(textOf(body["code"]), code);
    }

    // A 403 must show the server's message and enable the delete button again. The form, all three
    // inputs, the signed-in state, the stored session and the dashboard route must all stay as
    // they were.
    void refusalKeepsTheSheetTheInputAndTheSession()
    {
        DeletionFixture f;
        f.server.on("DELETE", kMePath, Reply::error(403, "REAUTH_FAILED", "Λάθος κωδικός."));
        AccountDeletionForm *form = f.open(true);
        QVERIFY(form);
        type(form->passwordField(), "λάθος");
        type(form->codeField(), "000000");
        type(form->confirmationField(), "ΔΙΑΓΡΑΦΗ");
        DeletionFixture::press(form);
        QTRY_COMPARE(f.messageBarText(), "Λάθος κωδικός.");
        QTRY_VERIFY(form->deleteButton()->isEnabled());
        QCOMPARE(openForm<AccountDeletionForm>(f.window.get()), form);
        QCOMPARE(form->passwordField()->text(), "λάθος");
        QCOMPARE(form->codeField()->text(), "000000");
        QCOMPARE(form->confirmationField()->text(), "ΔΙΑΓΡΑΦΗ");
        QCOMPARE(f.container->auth().state().status, AuthStatus::signedIn);
        QVERIFY(f.hasStoredSession());
        QVERIFY(f.settledAt(routes::kDashboard));
    }
};

QTEST_MAIN(DeletionTest)
#include "deletion_test.moc"
