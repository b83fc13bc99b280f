/*
 * Drives the signed-out pages (sign-in, registration, password reset and second factor) through an
 * AppFixture whose fake server answers scripted replies and records every request it gets. The
 * helpers type into fields, press Enter, find buttons by label, walk the window's Tab chain and
 * fill each page's form with values that pass its checks. SignedOut waits until the router settles
 * at /login before a test starts. Each test scripts replies with server.on before the action that
 * sends, then waits with QTRY macros because replies arrive asynchronously. It then checks field
 * errors, message bar text, router location, request bodies and request counts.
 */
#include "ui/app_fixture.h"

#include "kit/button.h"
#include "kit/card.h"
#include "kit/text_field.h"
#include "ui/signin/forgot_screen.h"
#include "ui/signin/login_screen.h"
#include "ui/signin/mfa_screen.h"
#include "ui/signin/register_screen.h"
#include "ui/signin/server_link.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Replaces the field's text as typing would (QTest's key clicks know no Greek letters).
void type(TextField *field, const QString &text)
{
    // Focus comes first so the line edit takes input as a user's would. selectAll followed by
    // insert replaces whatever was there, and inserting an empty text simply clears the field.
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    field->lineEdit()->insert(text);
}

void pressEnter(TextField *field)
{
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

Button *buttonLabelled(QWidget *page, const QString &label)
{
    // Returns the first Button, in findChildren order, whose visible text or accessible name
    // equals the label. Matching the accessible name also finds buttons that show no text but
    // carry a name. Returns null when none matches.
    for (Button *button : page->findChildren<Button *>()) {
        if (button->text() == label || button->accessibleName() == label)
            return button;
    }
    return nullptr;
}

// The Tab chain of the window from its focus widget round to it again: every stop that Tab
// reaches, in order. Bounded, in case the chain never comes back.
QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    QWidget *first = window->focusWidget();
    // Each pass reads the window's new focus widget after the Tab press. The loop ends when focus
    // is lost (null), when the chain returns to the first widget, or after 40 entries.
    for (QWidget *stop = first; stop && stops.size() < 40; stop = window->focusWidget()) {
        // This is skipped on the first pass, where stop equals first by construction.
        if (!stops.isEmpty() && stop == first)
            break;
        stops.append(stop);
        QTest::keyClick(stop, Qt::Key_Tab);
    }
    return stops;
}

QString accessibleNameOf(QWidget *widget)
{
    // Qt's accessibility interface yields the name a screen reader would announce, which is not
    // only the accessibleName property. Returns an empty string when the widget has no interface.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Fails the test at the first stop that a keyboard user could not see or a reader not name.
void verifyTabStopsAreVisibleAndNamed(QWidget *window)
{
    // Walking the chain presses Tab, so this moves focus. After a full round, focus ends back on
    // the first stop.
    const QList<QWidget *> stops = tabStops(window);
    QVERIFY(!stops.isEmpty());
    for (QWidget *stop : stops) {
        const QString name = accessibleNameOf(stop);
        QVERIFY2(stop->isVisible(), qPrintable(QStringLiteral("hidden stop %1").arg(stop->metaObject()->className())));
        QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("unnamed stop %1").arg(stop->metaObject()->className())));
    }
}

// Fills the shown signed-out page with texts that pass its checks; returns its main button.
Button *fillForm(QWidget *page)
{
    // qobject_cast picks the page type, and any other page type yields null. The login page is
    // given a one-letter password because sign-in only checks that the password is present.
    // Registration gets twelve characters, the minimum registrationChecks accepts, and matching
    // confirmation text.
    if (auto *login = qobject_cast<LoginScreen *>(page)) {
        type(login->emailField(), QStringLiteral("maria@example.gr"));
        type(login->passwordField(), QStringLiteral("p"));
        return login->submitButton();
    }
    if (auto *registration = qobject_cast<RegisterScreen *>(page)) {
        type(registration->emailField(), QStringLiteral("maria@example.gr"));
        type(registration->passwordField(), QStringLiteral("password1234"));
        type(registration->confirmationField(), QStringLiteral("password1234"));
        return registration->submitButton();
    }
    if (auto *forgot = qobject_cast<ForgotScreen *>(page)) {
        type(forgot->emailField(), QStringLiteral("maria@example.gr"));
        return forgot->sendButton();
    }
    if (auto *mfa = qobject_cast<MfaScreen *>(page)) {
        type(mfa->codeField(), QStringLiteral("123456"));
        return mfa->confirmButton();
    }
    return nullptr;
}

// A signed-out window showing the sign-in page.
struct SignedOut : AppFixture {
    // Passing false starts without a stored session, so start-up ends at /login after the splash.
    // QTRY polls because the splash is shown first.
    SignedOut()
        : AppFixture(false)
    {
        QTRY_VERIFY(settledAt(QStringLiteral("/login")));
    }
    LoginScreen *login() const { return pageAs<LoginScreen>(); }

    // Sends with Enter on the password field rather than the button, so the keyboard path is the
    // one exercised.
    void signIn(const QString &email, const QString &password)
    {
        type(login()->emailField(), email);
        type(login()->passwordField(), password);
        pressEnter(login()->passwordField());
    }
};

} // namespace

class AuthScreensTest : public QObject {
    Q_OBJECT

private slots:
    // A stored session goes from the splash to the dashboard and costs exactly one request to the
    // me endpoint. Without one, the app goes from the splash to /login and sends nothing.
    void startUpPassesThroughTheSplash_data()
    {
        QTest::addColumn<bool>("storedSession");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("no stored session") << false << QStringList{"/splash", "/login"};
        QTest::addRow("stored session") << true << QStringList{"/splash", "/"};
    }
    void startUpPassesThroughTheSplash()
    {
        QFETCH(bool, storedSession);
        QFETCH(QStringList, expected);
        AppFixture app(storedSession);
        // locations records every location the router visited, so this compares the whole path,
        // not just where it ended.
        QTRY_COMPARE(app.locations, expected);
        QCOMPARE(app.server.count("GET", "/api/v1/me"), storedSession ? 1 : 0);
    }

    void sessionRefusedByTheServerMovesAnyScreenToLogin_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addRow("dashboard") << "/";
        QTest::addRow("accounts") << "/accounts";
        QTest::addRow("categories") << "/settings/categories";
    }
    // Both the data call and the token refresh are refused with 401. The call must throw, the app
    // must land on the sign-in page whatever screen it was on, and a later refresh must fail too.
    void sessionRefusedByTheServerMovesAnyScreenToLogin()
    {
        QFETCH(QString, location);
        AppFixture app(true);
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        app.router().go(location);
        // Router navigation takes effect at once, so the location can be compared without waiting.
        QCOMPARE(app.router().location(), location);
        app.server.on("GET", "/api/v1/accounts", Reply::error(401, "TOKEN_INVALID", "Η συνεδρία έληξε."));
        app.server.on("POST", "/api/v1/auth/refresh", Reply::error(401, "TOKEN_INVALID", "Η συνεδρία έληξε."));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(app.container->api()->get(QStringLiteral("/api/v1/accounts"))));
        QTRY_VERIFY(app.settledAt(QStringLiteral("/login")));
        QVERIFY(app.pageAs<LoginScreen>());
        QVERIFY(!runTask(app.container->tokens().refresh()));
    }

    // Each row gives the typed texts and the expected error under each field, where empty means no
    // error. An address without @ is flagged even when a password is present, and both errors can
    // show together.
    void signInFieldsAreCheckedOnlyWhenSent_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::addRow("no @") << "maria.example.gr"
                              << "x"
                              << "Βάλε το email σου"
                              << "";
        QTest::addRow("no password") << "maria@example.gr"
                                     << ""
                                     << ""
                                     << "Βάλε τον κωδικό σου";
        QTest::addRow("both") << ""
                              << ""
                              << "Βάλε το email σου"
                              << "Βάλε τον κωδικό σου";
    }
    void signInFieldsAreCheckedOnlyWhenSent()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        SignedOut app;
        LoginScreen *login = app.login();
        type(login->emailField(), email);
        type(login->passwordField(), password);
        // Typing alone shows no error; checks run only when the form is sent.
        QVERIFY(login->emailField()->errorText().isEmpty());
        login->submitButton()->click();
        QCOMPARE(login->emailField()->errorText(), emailError);
        QCOMPARE(login->passwordField()->errorText(), passwordError);
        // Spinning the event loop once lets any queued request reach the fake server before the
        // count is taken.
        QTest::qWait(0);
        QCOMPARE(app.server.count("POST", "/api/v1/auth/login"), 0);
        QVERIFY(!login->isBusy());
    }

    // Expects the email trimmed at both ends but the password sent exactly as typed, with its
    // spaces and non-ASCII letter. The body must also carry the device name.
    void signInSendsTheEmailTrimmedAndThePasswordAsTyped()
    {
        SignedOut app;
        app.server.on("POST", "/api/v1/auth/login", Reply::data(tokenJson()));
        QCOMPARE(app.login()->emailField()->lineEdit()->accessibleName(), QStringLiteral("Email"));
        QCOMPARE(app.login()->passwordField()->lineEdit()->accessibleName(), QStringLiteral("Κωδικός"));
        QCOMPARE(app.login()->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
        app.signIn(QStringLiteral("  maria@example.gr "), QStringLiteral(" π pass "));
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        // The login is the first request recorded, because a signed-out start sends none before
        // it.
        const Json body = app.server.requests().at(0).json();
        QCOMPARE(body.at("email").get<std::string>(), std::string("maria@example.gr"));
        QCOMPARE(QString::fromStdString(body.at("password").get<std::string>()), QStringLiteral(" π pass "));
        QCOMPARE(QString::fromStdString(body.at("deviceName").get<std::string>()), deviceName());
    }

    // A 300 ms delay keeps the request in flight while a second click and an Enter press try to
    // send again. While busy, the button is disabled and shows no text. Afterwards the label
    // returns, the server's message shows, exactly one request was sent and the page stays at
    // /login.
    void busySignInCannotSendTwice()
    {
        SignedOut app;
        Reply slow = Reply::error(401, "BAD_CREDENTIALS", "Λάθος email ή κωδικός.");
        slow.delay = std::chrono::milliseconds(300);
        app.server.on("POST", "/api/v1/auth/login", slow);
        LoginScreen *login = app.login();
        type(login->emailField(), QStringLiteral("maria@example.gr"));
        type(login->passwordField(), QStringLiteral("p"));
        login->submitButton()->click();
        QVERIFY(login->isBusy());
        QVERIFY(!login->submitButton()->isEnabled());
        QVERIFY(login->submitButton()->text().isEmpty());
        login->submitButton()->click();
        pressEnter(login->passwordField());
        QTRY_VERIFY(!login->isBusy());
        QCOMPARE(login->submitButton()->text(), QStringLiteral("Σύνδεση"));
        QCOMPARE(app.messageBarText(), QStringLiteral("Λάθος email ή κωδικός."));
        QCOMPARE(app.server.count("POST", "/api/v1/auth/login"), 1);
        QCOMPARE(app.router().location(), QStringLiteral("/login"));
    }

    // A 403 with EMAIL_NOT_VERIFIED shows the unverified card and leaves the message bar empty.
    void unverifiedEmailShowsTheCardInsteadOfAMessage()
    {
        SignedOut app;
        app.server.on("POST", "/api/v1/auth/login", Reply::error(403, "EMAIL_NOT_VERIFIED", "Επιβεβαίωσε το email."));
        app.server.on("POST", "/api/v1/auth/resend-verification", Reply::data(Json::object()));
        LoginScreen *login = app.login();
        QVERIFY(!login->unverifiedCard()->isVisible());
        app.signIn(QStringLiteral(" maria@example.gr "), QStringLiteral("p"));
        QTRY_VERIFY(login->unverifiedCard()->isVisible());
        QVERIFY(!login->isBusy());
        QCOMPARE(app.messageBarText(), QString());

        // The field is changed after signing in to show that resend uses the trimmed address from
        // the sign-in attempt, not the field's current text.
        type(login->emailField(), QStringLiteral("other@example.gr"));
        login->resendButton()->click();
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Στάλθηκε ξανά."));
        QCOMPARE(app.server.requests().back().json().at("email").get<std::string>(), std::string("maria@example.gr"));
        QVERIFY(login->unverifiedCard()->isVisible());

        app.server.on("POST", "/api/v1/auth/login", Reply::error(401, "BAD_CREDENTIALS", "Λάθος email ή κωδικός."));
        // A new attempt hides the card at once, before the reply arrives, and that reply's message
        // then shows in the bar.
        login->submitButton()->click();
        QVERIFY(!login->unverifiedCard()->isVisible());
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Λάθος email ή κωδικός."));
    }

    // A login reply asking for a second factor routes to /mfa with the challenge passed along, and
    // the user stays signed out until the code is accepted. The code is sent trimmed, as the
    // second recorded request.
    void secondFactorCarriesTheChallengeAndSignsIn()
    {
        SignedOut app;
        app.server.on("POST", "/api/v1/auth/login", Reply::data(Json{{"mfaRequired", true}, {"challenge", "ch-1"}}));
        app.server.on("POST", "/api/v1/auth/mfa", Reply::data(tokenJson()));
        app.signIn(QStringLiteral("maria@example.gr"), QStringLiteral("p"));
        QTRY_VERIFY(app.settledAt(QStringLiteral("/mfa")));
        auto *mfa = app.pageAs<MfaScreen>();
        QVERIFY(mfa);
        QCOMPARE(mfa->challenge(), QStringLiteral("ch-1"));
        QTRY_VERIFY(mfa->codeField()->lineEdit()->hasFocus());
        QCOMPARE(app.container->auth().state().status, AuthStatus::signedOut);
        type(mfa->codeField(), QStringLiteral(" 123456 "));
        pressEnter(mfa->codeField());
        QTRY_VERIFY(app.settledAt(QStringLiteral("/")));
        const Json body = app.server.requests().at(1).json();
        QCOMPARE(body.at("challenge").get<std::string>(), std::string("ch-1"));
        QCOMPARE(body.at("code").get<std::string>(), std::string("123456"));
    }

    // A code of only spaces sends nothing, neither from the button nor from Enter, and the page
    // never turns busy.
    void blankCodeSendsNothing()
    {
        SignedOut app;
        app.router().go(QStringLiteral("/mfa"));
        auto *mfa = app.pageAs<MfaScreen>();
        QVERIFY(mfa);
        type(mfa->codeField(), QStringLiteral("   "));
        mfa->confirmButton()->click();
        pressEnter(mfa->codeField());
        QTest::qWait(0);
        QVERIFY(!mfa->isBusy());
        QCOMPARE(app.server.count("POST", "/api/v1/auth/mfa"), 0);
    }

    // A wrong code or a spent challenge sends the user back to sign in. Any other error code keeps
    // them on /mfa.
    void refusedSecondFactor_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::addRow("wrong code") << "MFA_INVALID"
                                    << "/login";
        QTest::addRow("spent challenge") << "CHALLENGE_INVALID"
                                         << "/login";
        QTest::addRow("other failure") << "RATE_LIMITED"
                                       << "/mfa";
    }
    void refusedSecondFactor()
    {
        QFETCH(QString, code);
        QFETCH(QString, location);
        SignedOut app;
        // Without navigation data the challenge is empty and is sent so.
        app.router().go(QStringLiteral("/mfa"));
        app.server.on("POST", "/api/v1/auth/mfa", Reply::error(401, code.toStdString(), "Ο κωδικός δεν ισχύει."));
        // QPointer tracks the page in case it is deleted when the router leaves /mfa. The last
        // check uses it only when the page stayed.
        QPointer<MfaScreen> mfa = app.pageAs<MfaScreen>();
        QCOMPARE(mfa->challenge(), QString());
        type(mfa->codeField(), QStringLiteral("654321"));
        mfa->confirmButton()->click();
        // The button is disabled right after the click, while the request is in flight.
        QVERIFY(!mfa->confirmButton()->isEnabled());
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Ο κωδικός δεν ισχύει."));
        QCOMPARE(app.router().location(), location);
        QCOMPARE(app.server.requests().back().json().at("challenge").get<std::string>(), std::string());
        // Only a page that stays must be usable again.
        if (location == QLatin1String("/mfa"))
            QVERIFY(mfa->confirmButton()->isEnabled());
    }

    // Each form page hands keyboard focus to its email field on arrival. QTRY is used because
    // focus may land after the page is shown.
    void emailFieldTakesTheKeyboard_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addRow("sign-in") << "/login";
        QTest::addRow("registration") << "/register";
        QTest::addRow("reset") << "/forgot";
    }

    void emailFieldTakesTheKeyboard()
    {
        QFETCH(QString, location);
        SignedOut app;
        app.router().go(location);
        QTRY_VERIFY(app.settledAt(location));
        TextField *email = nullptr;
        // pageAs gives null for any other page type, so the chain takes whichever page matched.
        if (auto *login = app.pageAs<LoginScreen>())
            email = login->emailField();
        else if (auto *registration = app.pageAs<RegisterScreen>())
            email = registration->emailField();
        else if (auto *forgot = app.pageAs<ForgotScreen>())
            email = forgot->emailField();
        QVERIFY(email);
        QTRY_VERIFY(email->lineEdit()->hasFocus());
    }

    // Each row serves a success reply for one flow but makes it unusable: either the secret store
    // refuses to save, or the answer lacks the token fields that tokenJson provides. Every case
    // must end with the generic failure message, the same location and a signed-out state.
    void everyFailureOfASignInEndsWithAMessage_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("storeRefuses");
        QTest::addRow("sign-in, store refuses the tokens")
            << "/login"
            << "/api/v1/auth/login" << QByteArray(tokenJson().dump().c_str()) << true;
        QTest::addRow("sign-in, answer without tokens")
            << "/login"
            << "/api/v1/auth/login" << QByteArray(R"({"accessToken": "a"})") << false;
        QTest::addRow("second factor, store refuses the tokens")
            << "/mfa"
            << "/api/v1/auth/mfa" << QByteArray(tokenJson().dump().c_str()) << true;
        QTest::addRow("second factor, answer without tokens") << "/mfa"
                                                              << "/api/v1/auth/mfa" << QByteArray("{}") << false;
    }
    void everyFailureOfASignInEndsWithAMessage()
    {
        QFETCH(QString, location);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        QFETCH(bool, storeRefuses);
        SignedOut app;
        app.router().go(location);
        app.server.on("POST", path.toStdString(), Reply::data(Json::parse(answer.toStdString())));
        // The fixture's store is a MemorySecretStore, and setFailing makes its writes fail.
        static_cast<MemorySecretStore &>(app.container->secretStore()).setFailing(storeRefuses);
        Button *submit = fillForm(app.page());
        submit->click();
        QVERIFY(!submit->isEnabled());
        // Waiting for the button to be enabled again marks the end of the busy state.
        QTRY_VERIFY(submit->isEnabled());
        QCOMPARE(app.messageBarText(), QStringLiteral("Κάτι πήγε στραβά."));
        QCOMPARE(app.router().location(), location);
        QCOMPARE(app.container->auth().state().status, AuthStatus::signedOut);
    }

    void busyEndsWithTheFocusWhereItWas_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::addRow("sign-in") << "/login"
                                 << "/api/v1/auth/login";
        QTest::addRow("registration") << "/register"
                                      << "/api/v1/auth/register";
        QTest::addRow("reset") << "/forgot"
                               << "/api/v1/auth/forgot-password";
        QTest::addRow("second factor") << "/mfa"
                                       << "/api/v1/auth/mfa";
    }
    // The window must be active for focus to be observable. The button gets focus as if reached by
    // Tab and is pressed with Space, so the keyboard path is tested. Qt moves focus off a widget
    // when it is disabled, so the page must put focus back on the button after the failure.
    void busyEndsWithTheFocusWhereItWas()
    {
        QFETCH(QString, location);
        QFETCH(QString, path);
        SignedOut app;
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        app.router().go(location);
        app.server.on("POST", path.toStdString(), Reply::error(429, "RATE_LIMITED", "Πολλές προσπάθειες."));
        Button *submit = fillForm(app.page());
        submit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(submit, Qt::Key_Space);
        QVERIFY(!submit->isEnabled());
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Πολλές προσπάθειες."));
        QVERIFY(submit->isEnabled());
        QCOMPARE(app.window->focusWidget(), submit);
        QCOMPARE(app.router().location(), location);
    }

    void tabStopsAreVisibleAndNamed_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addRow("sign-in") << "/login";
        QTest::addRow("registration") << "/register";
        QTest::addRow("reset") << "/forgot";
        QTest::addRow("second factor") << "/mfa";
    }
    // Each page reached from sign-in must offer only visible, named Tab stops.
    void tabStopsAreVisibleAndNamed()
    {
        QFETCH(QString, location);
        SignedOut app;
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        app.router().go(location);
        // Waits until focus sits inside the new page; otherwise the walk could start from a widget
        // of the page just left.
        QTRY_VERIFY(app.window->focusWidget() && app.page()->isAncestorOf(app.window->focusWidget()));
        verifyTabStopsAreVisibleAndNamed(app.window.get());
    }

    // Each row names the starting page, the label of a link button on it and the page that link
    // must open.
    void linksMoveBetweenSignedOutPages_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("to");
        QTest::addRow("forgot") << "/login"
                                << "Ξέχασα τον κωδικό μου"
                                << "/forgot";
        QTest::addRow("create account") << "/login"
                                        << "Δημιουργία λογαριασμού"
                                        << "/register";
        QTest::addRow("have an account") << "/register"
                                         << "Έχω ήδη λογαριασμό"
                                         << "/login";
        QTest::addRow("back to sign in") << "/forgot"
                                         << "Πίσω στη σύνδεση"
                                         << "/login";
        QTest::addRow("back from two-step") << "/mfa"
                                            << "Πίσω"
                                            << "/login";
    }
    void linksMoveBetweenSignedOutPages()
    {
        QFETCH(QString, from);
        QFETCH(QString, label);
        QFETCH(QString, to);
        SignedOut app;
        app.router().go(from);
        Button *button = buttonLabelled(app.page(), label);
        QVERIFY(button);
        button->click();
        QCOMPARE(app.router().location(), to);
    }

    // Rows check the password minimum of 12 characters, where spaces count, and require the
    // confirmation to match exactly, including letter case and trailing space. The email must
    // contain @.
    void registrationChecks_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("confirmationError");
        // Three letters and a space, three times over, makes 12 characters.
        const QString twelve = QStringLiteral("abc def ghi ");
        QTest::addRow("11 characters") << "n@example.gr"
                                       << "abcdefghijk"
                                       << "abcdefghijk"
                                       << ""
                                       << "Τουλάχιστον 12 χαρακτήρες"
                                       << "";
        QTest::addRow("12 with spaces") << "n@example.gr" << twelve << twelve << ""
                                        << ""
                                        << "";
        QTest::addRow("letter case") << "n@example.gr"
                                     << "Password1234"
                                     << "password1234"
                                     << ""
                                     << ""
                                     << "Δεν ταιριάζουν";
        QTest::addRow("trailing space") << "n@example.gr"
                                        << "password1234"
                                        << "password1234 "
                                        << ""
                                        << ""
                                        << "Δεν ταιριάζουν";
        QTest::addRow("no @") << "n.example.gr" << twelve << twelve << "Βάλε έγκυρο email"
                              << ""
                              << "";
    }
    void registrationChecks()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QFETCH(QString, confirmationError);
        SignedOut app;
        app.server.on("POST", "/api/v1/auth/register", Reply::data(Json::object()));
        app.router().go(QStringLiteral("/register"));
        auto *page = app.pageAs<RegisterScreen>();
        QVERIFY(page);
        type(page->emailField(), email);
        type(page->passwordField(), password);
        type(page->confirmationField(), confirmation);
        pressEnter(page->confirmationField());
        QCOMPARE(page->emailField()->errorText(), emailError);
        QCOMPARE(page->passwordField()->errorText(), passwordError);
        QCOMPARE(page->confirmationField()->errorText(), confirmationError);
        // The form sends only when all three errors are empty. The password must then reach the
        // server as typed, spaces included; otherwise no request is made at all.
        const bool accepted = emailError.isEmpty() && passwordError.isEmpty() && confirmationError.isEmpty();
        if (accepted) {
            QTRY_VERIFY(page->isConfirmed());
            QCOMPARE(QString::fromStdString(app.server.requests().back().json().at("password").get<std::string>()),
                     password);
        } else {
            QTest::qWait(0);
            QCOMPARE(app.server.count("POST", "/api/v1/auth/register"), 0);
        }
    }

    // A successful registration swaps the form for a confirmation view. Its subtitle names the
    // trimmed address, focus moves to the sign-in button, the user stays signed out, and every Tab
    // stop of the new view is visible and named.
    void registrationShowsTheConfirmationView()
    {
        SignedOut app;
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        app.server.on("POST", "/api/v1/auth/register", Reply::data(Json{{"message", "Έγινε."}}));
        app.router().go(QStringLiteral("/register"));
        auto *page = app.pageAs<RegisterScreen>();
        type(page->emailField(), QStringLiteral("  nikos@example.gr "));
        type(page->passwordField(), QStringLiteral("μια φράση που θυμάμαι"));
        type(page->confirmationField(), QStringLiteral("μια φράση που θυμάμαι"));
        page->submitButton()->click();
        QVERIFY(page->isBusy());
        QTRY_VERIFY(page->isConfirmed());
        QCOMPARE(app.server.requests().back().json().at("email").get<std::string>(), std::string("nikos@example.gr"));
        QCOMPARE(page->title(), QStringLiteral("Έλεγξε το email σου"));
        QCOMPARE(page->subtitle(),
                 QStringLiteral("Στείλαμε σύνδεσμο επιβεβαίωσης στο nikos@example.gr. Άνοιξέ τον "
                                "από όποια συσκευή θες και μετά συνδέσου εδώ."));
        QVERIFY(page->confirmationView()->isVisible());
        QVERIFY(!page->emailField()->isVisible());
        QCOMPARE(app.container->auth().state().status, AuthStatus::signedOut);
        QCOMPARE(app.window->focusWidget(), page->toLoginButton());
        verifyTabStopsAreVisibleAndNamed(app.window.get());
        buttonLabelled(page, QStringLiteral("Πήγαινε στη σύνδεση"))->click();
        QCOMPARE(app.router().location(), QStringLiteral("/login"));
    }

    // A refused registration (409) keeps the form, its title and the typed text, and shows the
    // server's message.
    void refusedRegistrationKeepsTheForm()
    {
        SignedOut app;
        app.server.on("POST", "/api/v1/auth/register", Reply::error(409, "EMAIL_TAKEN", "Το email υπάρχει ήδη."));
        app.router().go(QStringLiteral("/register"));
        auto *page = app.pageAs<RegisterScreen>();
        type(page->emailField(), QStringLiteral("nikos@example.gr"));
        type(page->passwordField(), QStringLiteral("password1234"));
        type(page->confirmationField(), QStringLiteral("password1234"));
        page->submitButton()->click();
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Το email υπάρχει ήδη."));
        QVERIFY(!page->isBusy());
        QVERIFY(!page->isConfirmed());
        QCOMPARE(page->emailField()->text(), QStringLiteral("nikos@example.gr"));
        QCOMPARE(page->title(), QStringLiteral("Νέος λογαριασμός"));
    }

    // The reset request sends whatever was typed, trimmed, even an empty field. Its subtitle
    // becomes the server's message, or empty when the answer has none, and the form is replaced by
    // a back link.
    void resetRequestSendsWhateverWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("withMessage");
        QTest::addRow("empty, answer without message") << ""
                                                       << "" << false;
        QTest::addRow("trimmed, answer with message") << " maria@example.gr "
                                                      << "maria@example.gr" << true;
    }
    void resetRequestSendsWhateverWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(bool, withMessage);
        SignedOut app;
        const std::string message = "Αν υπάρχει λογαριασμός, θα λάβεις email.";
        app.server.on("POST", "/api/v1/auth/forgot-password",
                      Reply::data(withMessage ? Json{{"message", message}} : Json::object()));
        app.router().go(QStringLiteral("/forgot"));
        auto *page = app.pageAs<ForgotScreen>();
        QCOMPARE(page->subtitle(), QStringLiteral("Θα σου στείλουμε σύνδεσμο για να ορίσεις νέο κωδικό."));
        type(page->emailField(), typed);
        pressEnter(page->emailField());
        // sentMessage gains a value once the reply has been handled.
        QTRY_VERIFY(page->sentMessage().has_value());
        QCOMPARE(QString::fromStdString(app.server.requests().back().json().at("email").get<std::string>()), sent);
        QCOMPARE(page->subtitle(), withMessage ? QString::fromStdString(message) : QString());
        QVERIFY(!page->emailField()->isVisible());
        QVERIFY(!page->sendButton()->isVisible());
        QVERIFY(buttonLabelled(page, QStringLiteral("Πίσω στη σύνδεση"))->isVisible());
    }

    // Rows give the typed address, whether it is saved, the expected address and the short text
    // shown on the link. An empty expected address stands for the fixture's default server. The
    // trailing slash is dropped, the scheme is left out of the short form, saving an empty field
    // falls back to the default, and cancelling keeps it.
    void serverDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::addRow("save plain http") << "http://192.168.1.5:8080/" << true << "http://192.168.1.5:8080"
                                         << "192.168.1.5:8080";
        QTest::addRow("save https") << "https://mirvo.example.gr" << true << "https://mirvo.example.gr"
                                    << "mirvo.example.gr";
        QTest::addRow("save empty") << "" << true << ""
                                    << "";
        QTest::addRow("cancel") << "https://elsewhere.example.gr" << false << ""
                                << "";
    }
    void serverDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(QString, address);
        QFETCH(QString, shown);
        SignedOut app;
        const QString defaultAddress = app.server.url();
        // Empty columns are filled in from the default address, with the shown text computed by
        // shortForm.
        if (address.isEmpty()) {
            address = defaultAddress;
            shown = ServerLink::shortForm(defaultAddress);
        }
        ServerLink *link = app.login()->serverLink();
        QCOMPARE(link->text(), ServerLink::shortForm(defaultAddress));
        link->click();
        auto *dialog = app.window->findChild<ServerDialog *>();
        QVERIFY(dialog);
        // The dialog opens with the current address both as its text and as its placeholder.
        QCOMPARE(dialog->field()->text(), defaultAddress);
        QCOMPARE(dialog->field()->lineEdit()->placeholderText(), defaultAddress);
        type(dialog->field(), typed);
        (save ? dialog->saveButton() : dialog->cancelButton())->click();
        QTRY_VERIFY(!app.window->findChild<ServerDialog *>());
        QCOMPARE(app.container->serverUrl().value(), address);
        QCOMPARE(link->text(), shown);
        auto &store = static_cast<MemorySecretStore &>(app.container->secretStore());
        // The address is written to the store only on save; after a cancel the key is absent, so
        // value() gives an empty string. QTRY allows the write to finish after the dialog has
        // closed.
        QTRY_COMPARE(store.values().value(QStringLiteral("mirvo.server")), save ? address : QString());
    }

    // When the store refuses, the generic failure message shows while the dialog stays open with
    // its text and an enabled button. The new address is still used for this run. Once the store
    // accepts, saving again closes the dialog and stores the address.
    void serverDialogStaysOpenWhenTheStoreRefuses()
    {
        SignedOut app;
        auto &store = static_cast<MemorySecretStore &>(app.container->secretStore());
        store.setFailing(true);
        app.login()->serverLink()->click();
        QPointer<ServerDialog> dialog = app.window->findChild<ServerDialog *>();
        type(dialog->field(), QStringLiteral("https://mirvo.example.gr"));
        dialog->saveButton()->click();
        QTRY_COMPARE(app.messageBarText(), QStringLiteral("Κάτι πήγε στραβά."));
        QVERIFY(dialog);
        QVERIFY(dialog->saveButton()->isEnabled());
        QCOMPARE(dialog->field()->text(), QStringLiteral("https://mirvo.example.gr"));
        // In effect for this run all the same.
        QCOMPARE(app.container->serverUrl().value(), QStringLiteral("https://mirvo.example.gr"));

        store.setFailing(false);
        dialog->saveButton()->click();
        // QPointer becomes null when the dialog is deleted, which is how its closing is observed.
        QTRY_VERIFY(!dialog);
        QCOMPARE(store.values().value(QStringLiteral("mirvo.server")), QStringLiteral("https://mirvo.example.gr"));
    }
};

QTEST_MAIN(AuthScreensTest)
#include "signin_screens_test.moc"
