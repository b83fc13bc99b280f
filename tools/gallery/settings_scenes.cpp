/*
 * Builds the settings scenes: the settings screen itself and the security flows started from it.
 * settingsContainer keeps two signed-in containers, one per two-factor state, each with its own
 * in-process server. withFlow puts the screen in a window, then, over zero-timeout timers, starts
 * a flow and optionally fills in the form of the sheet it opened. Forms are found by type under
 * the window, so a then callback expects the flow to open a FormSheet whose content is a
 * SecurityForm.
 */
#include "gallery.h"
#include "records_fixture.h"

#include "app/container.h"
#include "kit/button.h"
#include "kit/form_sheet.h"
#include "kit/text_field.h"
#include "ui/elements/sheets.h"
#include "ui/security/email_change.h"
#include "ui/security/mfa_disable.h"
#include "ui/security/mfa_setup.h"
#include "ui/security/password_change.h"
#include "ui/security/recovery_codes_dialog.h"
#include "ui/security/regenerate_codes.h"
#include "ui/security/security_form.h"
#include "ui/settings/settings_screen.h"

#include <QTimer>

#include <nlohmann/json.hpp>

namespace mirvo::gallery {
namespace {

using Json = nlohmann::ordered_json;

QByteArray userAnswer(bool mfaEnabled)
{
    // The user body is wrapped in the data envelope here, because signedInContainer serves bodies
    // as given.
    const Json user{{"id", "u1"}, {"email", "maria.papadopoulou@example.gr"}, {"mfaEnabled", mfaEnabled}};
    return QByteArray::fromStdString(Json{{"data", user}}.dump());
}

// Served only to the two-factor-on container, at the path its update check asks for.
QByteArray releaseFile()
{
    return QByteArray::fromStdString(Json{{"version", "1.4.0"},
                                          {"build", 57},
                                          {"linux", "https://mirvo.example/downloads/mirvo_1.4.0_amd64.deb"},
                                          {"windows", "https://mirvo.example/downloads/mirvo-1.4.0-setup.exe"},
                                          {"notes", "Εξαγωγή σε CSV και ταχύτερη εκκίνηση."}}
                                         .dump());
}

// A signed-in user with two-factor off and nothing newer to download, or with two-factor on
// and a newer release out; the update check has answered before the first picture.
Container &settingsContainer(bool mfaOn)
{
    const auto make = [](bool mfaEnabled) {
        QHash<QString, QByteArray> answers{{QStringLiteral("/api/v1/me"), userAnswer(mfaEnabled)}};
        if (mfaEnabled)
            answers.insert(QStringLiteral("/downloads/latest.json"), releaseFile());
        Container *made = signedInContainer(std::move(answers));
        Query<std::optional<UpdateInfo>> &update = made->update();
        const QueryWatch checking(update, qApp, [] {});
        // Waits, at most for the wait limit, until the update query holds a value, which may be an
        // empty optional.
        waitUntil([&update] { return update.data() != nullptr; });
        return made;
    };
    // Both statics are made on the first call, whichever state it asks for, off first. Later calls
    // reuse them.
    static Container *off = make(false);
    static Container *on = make(true);
    return mfaOn ? *on : *off;
}

SettingsScreen *settingsScreen(bool mfaOn)
{
    Container &c = settingsContainer(mfaOn);
    return new SettingsScreen(c.auth(), c.serverUrl(), c.update(), c.router(),
                              {QStringLiteral("1.3.0"), QStringLiteral("42")}, {});
}

// The settings screen in a window with a flow started over it; then(form) acts on its sheet.
QWidget *withFlow(bool mfaOn, std::function<void(QWidget *, Container &)> start,
                  std::function<void(SecurityForm *)> then = {})
{
    // The screen and the flow get the same container, so both see one user and one two-factor
    // state.
    SettingsScreen *screen = settingsScreen(mfaOn);
    QWidget *window = inWindow(screen);
    Container &c = settingsContainer(mfaOn);
    // The outer timer starts the flow once the window has been shown. The inner one waits one more
    // turn so the sheet that start opened exists before it is searched for.
    QTimer::singleShot(0, screen, [screen, &c, start, then] {
        start(screen, c);
        if (!then)
            return;
        QTimer::singleShot(0, screen, [screen, then] {
            // The search covers the whole window because sheets open over it. With no sheet found,
            // then is not called; qobject_cast gives null for content that is not a SecurityForm.
            if (auto *sheet = screen->window()->findChild<FormSheet *>())
                then(qobject_cast<SecurityForm *>(sheet->content()));
        });
    });
    return window;
}

QWidget *passwordWithErrors()
{
    // Fields are found by their visible labels, so those strings must match the form's own. A
    // short new password, a mismatched repeat and a click make the form show its errors.
    return withFlow(
        true, [](QWidget *screen, Container &c) { changePassword(screen, c.repo(), true); },
        [](SecurityForm *form) {
            form->field(QStringLiteral("Τρέχων κωδικός"))->setText(QStringLiteral("παλιός κωδικός"));
            form->field(QStringLiteral("Νέος κωδικός (12+ χαρακτήρες)"))->setText(QStringLiteral("σύντομος"));
            form->field(QStringLiteral("Ξανά ο νέος κωδικός"))->setText(QStringLiteral("σύντομος!"));
            form->actionButton()->click();
        });
}

QWidget *emailChange()
{
    return withFlow(
        true, [](QWidget *screen, Container &c) { changeEmail(screen, c.repo(), true); },
        [](SecurityForm *form) {
            // Filled in but not submitted, so the picture shows the form ready to send.
            form->field(QStringLiteral("Νέο email"))->setText(QStringLiteral("maria.p@example.gr"));
            form->field(QStringLiteral("Κωδικός"))->setText(QStringLiteral("ένας μακρύς κωδικός"));
        });
}

QWidget *scanStep()
{
    return withFlow(false, [](QWidget *screen, Container &) {
        // A fixed secret and its provisioning URI are passed in directly, so the scan step is
        // shown without running the earlier setup steps and looks the same each run.
        SecurityForm *form = makeScanForm(
            QStringLiteral("KVKFKRCPNZQUYMLXOVYDSQKJKZDTSRLD"),
            QStringLiteral(
                "otpauth://totp/Mirvo:maria.papadopoulou%40example.gr?secret=KVKFKRCPNZQUYMLXOVYDSQKJKZDTSRLD"
                "&issuer=Mirvo&algorithm=SHA1&digits=6&period=30"));
        showFormSheet(screen, QObject::tr("Σάρωσε το QR"), form);
    });
}

QWidget *recoveryCodes()
{
    return withFlow(true, [](QWidget *screen, Container &) {
        // Ten fixed codes, so the dialog's layout is the same in every picture.
        showRecoveryCodes(screen,
                          {"k7m2-9qxa", "p3vt-8hwe", "zr4n-2cjd", "b6fy-5ump", "w9ks-3tge", "h2qd-7nvb", "x5ja-4rpm",
                           "c8ue-6wzk", "t3hn-9fqs", "m4gb-2xcy"});
    });
}

} // namespace

std::vector<Scene> settingsScenes()
{
    // The third value of each scene is the fixed picture height main uses. The full screen needs
    // the tallest.
    return {
        {QStringLiteral("settings"), [] { return static_cast<QWidget *>(settingsScreen(false)); }, 1150},
        {QStringLiteral("settings-2fa-on-update"), [] { return static_cast<QWidget *>(settingsScreen(true)); }, 1150},
        {QStringLiteral("settings-password-errors"), passwordWithErrors, 900},
        {QStringLiteral("settings-email"), emailChange, 900},
        {QStringLiteral("settings-2fa-password"),
         [] {
             // No then callback, so the flow's first step is shown untouched.
             return withFlow(false, [](QWidget *screen, Container &c) { startMfaSetup(screen, c.repo(), c.auth()); });
         },
         900},
        {QStringLiteral("settings-2fa-scan"), scanStep, 1000},
        {QStringLiteral("settings-recovery-codes"), recoveryCodes, 900},
        {QStringLiteral("settings-2fa-disable"),
         [] { return withFlow(true, [](QWidget *screen, Container &c) { disableMfa(screen, c.repo(), c.auth()); }); },
         900},
        {QStringLiteral("settings-new-recovery-codes"),
         [] { return withFlow(true, [](QWidget *screen, Container &c) { regenerateCodes(screen, c.repo()); }); }, 900},
    };
}

} // namespace mirvo::gallery
