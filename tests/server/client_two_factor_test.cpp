// Two-factor authentication from the settings screen to the sign-in, against a real
// mirvo-server process and its real time-based codes, computed here from the shared key.
#include "app/container.h"
#include "kit/button.h"
#include "kit/form_sheet.h"
#include "kit/message_bar.h"
#include "kit/modal_overlay.h"
#include "kit/text_field.h"
#include "network/qt_http_transport.h"
#include "secure_store/secure_store.h"
#include "support/run_task.h"
#include "ui/mirvo_app.h"
#include "ui/route_names.h"
#include "ui/router_view.h"
#include "ui/security/recovery_codes_dialog.h"
#include "ui/security/security_form.h"
#include "ui/settings/settings_row.h"
#include "ui/settings/settings_screen.h"

#include "server_process.h"

#include <httplib.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace mirvo;

namespace {

// Label of the password field in the security forms; fields are found by their label text.
const QString kPasswordLabel = QStringLiteral("Κωδικός");
// Length of one code step in seconds, shared by the code computation and the waiting in nextCode.
constexpr qint64 kStepSeconds = 30;
// Room for the server's deliberately slow password hashing on a busy machine.
constexpr int kServerWaitMs = 30000;

// Base32-decodes with the standard alphabet: case is ignored, and characters outside the alphabet,
// such as spaces or padding, are skipped. Each character adds 5 bits; whenever 8 or more are
// pending, the top 8 become a byte, and leftover bits at the end are dropped, so 16 characters (80
// bits) give 10 bytes. Bits shifted out of the 32-bit buffer are never needed, since at most 12
// unread bits are pending.
QByteArray base32Decode(const QString &text)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        const auto value = alphabet.indexOf(c.toUpper());
        if (value < 0)
            continue;
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

// The six-digit code of a 30-second step: HMAC-SHA1 over the step number, truncated.
QString totp(const QString &secret, qint64 step)
{
    // The step number goes into 8 bytes, most significant first: the loop fills from the last byte
    // and shifts the step right by 8 each time, so step 1 becomes seven zero bytes and then 0x01.
    QByteArray counter(8, '\0');
    for (int i = 7; i >= 0; --i, step >>= 8)
        counter[i] = char(step & 0xFF);
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, base32Decode(secret), QCryptographicHash::Sha1);
    // The low 4 bits of the last MAC byte choose an offset from 0 to 15; a SHA-1 MAC has 20 bytes,
    // so the four bytes read from there always exist.
    const int offset = mac.at(mac.size() - 1) & 0x0F;
    // The four bytes are joined big-endian with the top bit cleared, giving a 31-bit value.
    const quint32 binary = (quint32(quint8(mac[offset])) & 0x7F) << 24 | quint32(quint8(mac[offset + 1])) << 16
        | quint32(quint8(mac[offset + 2])) << 8 | quint32(quint8(mac[offset + 3]));
    // The value modulo 1000000 is zero-padded to six digits, so 42 becomes "000042".
    return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

// Returns the first visible overlay of the type among all descendants of the window, or null;
// hidden overlays from earlier steps can still be among the children, so visibility is what
// counts.
template<typename Overlay>
Overlay *openOverlay(QWidget *window)
{
    for (Overlay *overlay : window->findChildren<Overlay *>()) {
        if (overlay->isVisible())
            return overlay;
    }
    return nullptr;
}

// Selecting all before inserting replaces whatever the field already held instead of appending to
// it.
void type(TextField *field, const QString &text)
{
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    field->lineEdit()->insert(text);
}

} // namespace

class ClientTwoFactorTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // With animations off, overlays show and hide at once, so the visibility checks do not
        // race a transition.
        ModalOverlay::setAnimationsEnabled(false);
        m_server = std::make_unique<ServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->output()));
        ContainerOptions options;
        options.transport = std::make_shared<QtHttpTransport>();
        options.secretStore = std::make_unique<MemorySecretStore>();
        options.clock = std::make_unique<SystemClock>();
        options.defaultServerUrl = m_server->url();
        options.buildNumber = QStringLiteral("1");
        m_container = std::make_unique<Container>(std::move(options));
        m_window = std::make_unique<MirvoApp>(*m_container);
        m_window->resize(1200, 800);
        m_window->show();
        // Each test gets a new server, so no code step has been accepted yet.
        m_lastStep = 0;
    }

    // Torn down in reverse order of creation: window, then container, then server.
    void cleanup()
    {
        m_window.reset();
        m_container.reset();
        m_server.reset();
    }

    void setUpSignInWithCodesRegenerateAndDisable()
    {
        AuthController &auth = m_container->auth();
        QTRY_COMPARE(auth.state().status, AuthStatus::signedOut);
        registerAndConfirm();
        QVERIFY(!test::runTask(auth.login(kEmail, kPassword)).has_value());
        QTRY_VERIFY(settings());
        QVERIFY(settings()->row(QStringLiteral("Ενεργοποίηση 2FA")));

        // Set-up: password, then the key, then the first code; the recovery codes follow.
        SecurityForm *form = press(QStringLiteral("Ενεργοποίηση 2FA"));
        QVERIFY(form);
        // The first step of the set-up asks only for the password.
        send(form, {{kPasswordLabel, kPassword}});
        // The same sheet moves on to the key step; its title is polled with the long timeout
        // because the password check is slow.
        QTRY_COMPARE_WITH_TIMEOUT(sheetTitle(), QStringLiteral("Σάρωσε το QR"), kServerWaitMs);
        // The form is fetched again, since the sheet's content now belongs to the next step.
        form = sheet();
        const QString secret = secretShownIn(form);
        // The key must be at least 16 characters of the base32 alphabet, which base32Decode also
        // relies on.
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z2-7]{16,}$")).match(secret).hasMatch(), "no key shown");
        // The code is sent with spaces around it, so the form or the server must accept it once
        // trimmed.
        send(form,
             {{QStringLiteral("Ο 6ψήφιος κωδικός που δείχνει τώρα"), QStringLiteral(" %1 ").arg(nextCode(secret))}});
        QTRY_VERIFY_WITH_TIMEOUT(openOverlay<RecoveryCodesDialog>(m_window.get()), kServerWaitMs);
        const QStringList firstCodes = shownCodesThenClose();
        // Ten recovery codes are expected, one per line in the dialog.
        QCOMPARE(firstCodes.size(), 10);
        QVERIFY(auth.state().user->mfaEnabled);
        QTRY_VERIFY(settings()->row(QStringLiteral("Απενεργοποίηση 2FA")));
        QCOMPARE(settings()->mfaStatusLabel()->text(), QStringLiteral("Επαλήθευση δύο βημάτων: ενεργή"));

        // Signing in now asks for a second factor: a code of the authenticator, then a recovery code.
        signInWithSecondFactor(nextCode(secret));
        signInWithSecondFactor(firstCodes.at(0));
        QTRY_VERIFY(settings());
        // A recovery code works once.
        runLogout();
        // The first recovery code was spent above, so completing the challenge with it must throw.
        const std::optional<QString> challenge = test::runTask(auth.login(kEmail, kPassword));
        QVERIFY(challenge);
        QVERIFY_THROWS_EXCEPTION(ApiException, test::runTask(auth.completeMfa(*challenge, firstCodes.at(0))));
        // The failed challenge left the client signed out, so this sign-in skips the logout.
        signInWithSecondFactor(nextCode(secret), false);
        QTRY_VERIFY(settings());

        // New recovery codes replace the old ones.
        form = press(QStringLiteral("Νέοι κωδικοί ανάκτησης"));
        QVERIFY(form);
        // New codes need the password and a current code from the key.
        send(form, {{kPasswordLabel, kPassword}, {QStringLiteral("Κωδικός 2FA"), nextCode(secret)}});
        QTRY_VERIFY_WITH_TIMEOUT(openOverlay<RecoveryCodesDialog>(m_window.get()), kServerWaitMs);
        const QStringList newCodes = shownCodesThenClose();
        QCOMPARE(newCodes.size(), 10);
        // The second old code was never used, so its absence shows that the whole old list was
        // replaced.
        QVERIFY(!newCodes.contains(firstCodes.at(1)));

        // Disabling refuses an old recovery code in the server's words, then takes a new one.
        form = press(QStringLiteral("Απενεργοποίηση 2FA"));
        QVERIFY(form);
        const QString codeLabel = QStringLiteral("Κωδικός 2FA ή ανάκτησης");
        // An old recovery code must be refused with the server's message, while the sheet stays
        // open and 2FA stays on.
        send(form, {{kPasswordLabel, kPassword}, {codeLabel, firstCodes.at(1)}});
        QTRY_COMPARE_WITH_TIMEOUT(messageBarText(), QStringLiteral("Λάθος ή κενός κωδικός 2FA."), kServerWaitMs);
        QCOMPARE(sheet(), form);
        QVERIFY(auth.state().user->mfaEnabled);
        // Only the code field is retyped; the password field keeps what was typed before, and the
        // code again has spaces around it.
        send(form, {{codeLabel, QStringLiteral("  %1  ").arg(newCodes.at(0))}});
        // A successful disable closes the sheet and then shows its own message.
        QTRY_VERIFY_WITH_TIMEOUT(!openOverlay<FormSheet>(m_window.get()), kServerWaitMs);
        QTRY_COMPARE(messageBarText(), QStringLiteral("Το 2FA απενεργοποιήθηκε."));
        QVERIFY(!auth.state().user->mfaEnabled);
        QTRY_VERIFY(settings()->row(QStringLiteral("Ενεργοποίηση 2FA")));
        QVERIFY(!openOverlay<RecoveryCodesDialog>(m_window.get()));

        // And the sign-in asks for nothing more than the password again.
        runLogout();
        // With 2FA off, login gives no challenge and signs in at once.
        QVERIFY(!test::runTask(auth.login(kEmail, kPassword)).has_value());
        QCOMPARE(auth.state().status, AuthStatus::signedIn);
    }

private:
    // Address and password of the one user the test registers.
    const QString kEmail = QStringLiteral("two.factor@example.org");
    const QString kPassword = QStringLiteral("a long enough password");

    void registerAndConfirm()
    {
        QVERIFY(!test::runTask(m_container->auth().registerUser(kEmail, kPassword)).isEmpty());
        // The server mails after it has answered.
        QString token;
        // The token only shows up after the mail goes out, so it is polled with the long timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!(token = m_server->linkToken(QStringLiteral("/verify"))).isEmpty(), kServerWaitMs);
        httplib::Client browser("127.0.0.1", m_server->port());
        QCOMPARE(browser.Get("/verify?token=" + token.toStdString())->status, 200);
    }

    // A code the server has not seen yet: the server takes one step either side of now, and
    // never a step at or before the last one it accepted.
    QString nextCode(const QString &secret)
    {
        // The first code uses now - 1, the earliest step the server takes. When the last accepted
        // step is already now + 1, the next step is too far ahead, so the wait lasts until step -
        // 1 becomes current, plus one second. Example: at 30N + 10 seconds with the last step N +
        // 1, the step is N + 2 and the wait is (N + 1) × 30 - (30N + 10) = 20 seconds plus 1.
        const qint64 now = QDateTime::currentSecsSinceEpoch() / kStepSeconds;
        const qint64 step = qMax(now - 1, m_lastStep + 1);
        if (step > now + 1)
            QTest::qWait(int((step - 1) * kStepSeconds - QDateTime::currentSecsSinceEpoch()) * 1000 + 1000);
        m_lastStep = step;
        return totp(secret, step);
    }

    // Waits until the router shows the login route, so the UI has caught up with the signed-out
    // state.
    void runLogout()
    {
        test::runTask(m_container->auth().logout());
        QTRY_COMPARE(m_container->router().location(), routes::kLogin);
    }

    // Login must answer with a challenge, and completing it with the code must leave the user
    // signed in with 2FA still on.
    void signInWithSecondFactor(const QString &code, bool signOutFirst = true)
    {
        if (signOutFirst)
            runLogout();
        AuthController &auth = m_container->auth();
        const std::optional<QString> challenge = test::runTask(auth.login(kEmail, kPassword));
        QVERIFY(challenge);
        test::runTask(auth.completeMfa(*challenge, code));
        QCOMPARE(auth.state().status, AuthStatus::signedIn);
        QVERIFY(auth.state().user->mfaEnabled);
    }

    // Goes to the settings route if needed and returns the current page as a SettingsScreen, or
    // null while another page is still shown, so callers poll it.
    SettingsScreen *settings()
    {
        if (m_container->router().location() != routes::kSettings)
            m_container->router().go(routes::kSettings);
        return qobject_cast<SettingsScreen *>(m_window->view()->currentPage());
    }

    // Waits with qWaitFor's default timeout for a visible FormSheet and returns its content as a
    // SecurityForm, or null if none opened or the content is of another type.
    SecurityForm *sheet() const
    {
        const bool opened = QTest::qWaitFor([this] { return openOverlay<FormSheet>(m_window.get()) != nullptr; });
        FormSheet *open = opened ? openOverlay<FormSheet>(m_window.get()) : nullptr;
        return open ? qobject_cast<SecurityForm *>(open->content()) : nullptr;
    }

    // Does not wait: with no sheet open it returns an empty string, so callers poll it.
    QString sheetTitle() const
    {
        FormSheet *open = openOverlay<FormSheet>(m_window.get());
        return open ? open->title() : QString();
    }

    // Returns null when the settings page or the row is not there, and otherwise clicks the row
    // and waits for its sheet.
    SecurityForm *press(const QString &row)
    {
        SettingsScreen *screen = settings();
        if (!screen || !screen->row(row))
            return nullptr;
        screen->row(row)->click();
        return sheet();
    }

    // Fills each field found by its label, then clicks the form's action button once.
    static void send(SecurityForm *form, const QList<std::pair<QString, QString>> &fields)
    {
        for (const auto &[label, text] : fields)
            type(form->field(label), text);
        QTest::mouseClick(form->actionButton(), Qt::LeftButton);
    }

    // The key is taken to be the first label that can be selected with the mouse; an empty result
    // then fails the key-format check.
    static QString secretShownIn(QWidget *form)
    {
        for (QLabel *label : form->findChildren<QLabel *>()) {
            if (label->textInteractionFlags() & Qt::TextSelectableByMouse)
                return label->text();
        }
        return {};
    }

    // The dialog is expected to be open already, since it is used without a null check; the codes
    // are split one per line before Done closes it.
    QStringList shownCodesThenClose()
    {
        RecoveryCodesDialog *dialog = openOverlay<RecoveryCodesDialog>(m_window.get());
        const QStringList codes = dialog->codesLabel()->text().split(QLatin1Char('\n'));
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        return codes;
    }

    // Only the window's direct children are searched, and the text of the first visible bar is
    // returned, or an empty string.
    QString messageBarText() const
    {
        for (MessageBar *bar : m_window->findChildren<MessageBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }

    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<Container> m_container;
    std::unique_ptr<MirvoApp> m_window;
    // Last step a code was made for; nextCode moves it forward within a test, and init resets it.
    qint64 m_lastStep = 0;
};

QTEST_MAIN(ClientTwoFactorTest)
#include "client_two_factor_test.moc"
