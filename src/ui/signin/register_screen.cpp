/*
 * Builds two views inside controls(): the registration form and, hidden at first, a confirmation
 * view with an envelope icon and a button to the login route. Only hide and show decide which view
 * is seen. submit validates the three fields and calls AuthController::registerUser through
 * m_register. On success it stores the result, which isConfirmed reads. showConfirmation then
 * retitles the screen, names the address in the subtitle, swaps the views and moves focus.
 */
#include "register_screen.h"

#include "auth/auth_controller.h"
#include "auth_fields.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "look/icons.h"
#include "platform/router.h"
#include "ui/elements/form_action.h"
#include "ui/route_names.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kEnvelopeSize = 72;

// Builds a new label on each call: the glyph is drawn in the icon font at kEnvelopeSize and tinted
// with the palette's highlight role.
QLabel *envelopeIcon()
{
    auto *icon = new QLabel(icons::glyph(QStringLiteral("mark_email_read")));
    icon->setFont(icons::font(kEnvelopeSize));
    icon->setForegroundRole(QPalette::Highlight);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

// Installs a vertical layout on widget with no margins and 12-pixel spacing; both views use it.
QVBoxLayout *column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

} // namespace

RegisterScreen::RegisterScreen(AuthController &auth, Router &router, QWidget *parent)
    : AuthScaffold(tr("Νέος λογαριασμός"),
                   tr("Κωδικός τουλάχιστον 12 χαρακτήρων. Μια φράση που θυμάσαι είναι καλύτερη από ένα "
                      "«δύσκολο» σύντομο."),
                   parent)
    , m_auth(auth)
    , m_router(router)
    , m_form(new QWidget)
    , m_confirmationView(new QWidget)
    , m_email(makeEmailField(tr("Email")))
    , m_password(makePasswordField(tr("Κωδικός"), false))
    , m_confirmation(makePasswordField(tr("Ξανά ο κωδικός"), false))
    , m_submit(new Button(tr("Εγγραφή")))
    , m_toLogin(new Button(tr("Πήγαινε στη σύνδεση")))
    , m_register(new FormAction(this))
{
    m_register->showProgressOn(m_submit);

    QVBoxLayout *form = column(m_form);
    form->addWidget(m_email);
    setFirstField(m_email);
    form->addWidget(m_password);
    form->addWidget(m_confirmation);
    // Enter moves from e-mail to password to confirmation, and only the last field submits.
    moveOnWithEnter(m_email, m_password);
    moveOnWithEnter(m_password, m_confirmation);
    connect(m_confirmation, &TextField::returnPressed, this, &RegisterScreen::submit);
    form->addWidget(m_submit);
    connect(m_submit, &Button::clicked, this, &RegisterScreen::submit);
    auto *haveAccount = new Button(tr("Έχω ήδη λογαριασμό"), Button::Variant::text);
    connect(haveAccount, &Button::clicked, this, [this] { m_router.go(routes::kLogin); });
    form->addWidget(haveAccount, 0, Qt::AlignHCenter);
    controls()->addWidget(m_form);

    QVBoxLayout *confirmation = column(m_confirmationView);
    confirmation->addWidget(envelopeIcon());
    connect(m_toLogin, &Button::clicked, this, [this] { m_router.go(routes::kLogin); });
    confirmation->addWidget(m_toLogin);
    controls()->addWidget(m_confirmationView);
    m_confirmationView->hide();
}

bool RegisterScreen::validate()
{
    const bool emailOk = check(m_email, m_email->text().contains(QLatin1Char('@')), tr("Βάλε έγκυρο email"));
    // passwordRuleError gives an empty string for an acceptable password; otherwise its message
    // becomes the field's error text.
    const QString ruleError = passwordRuleError(m_password->text());
    const bool passwordOk = check(m_password, ruleError.isEmpty(), ruleError);
    // The two passwords are compared untrimmed, exactly as both fields hold them, which is also
    // the text that is sent.
    const bool confirmationOk
        = check(m_confirmation, m_confirmation->text() == m_password->text(), tr("Δεν ταιριάζουν"));
    return emailOk && passwordOk && confirmationOk;
}

bool RegisterScreen::isBusy() const
{
    return m_register->isBusy();
}

void RegisterScreen::showConfirmation(const QString &email)
{
    setTitle(tr("Έλεγξε το email σου"));
    setSubtitle(tr("Στείλαμε σύνδεσμο επιβεβαίωσης στο ") + email
                + tr(". Άνοιξέ τον από όποια συσκευή θες και μετά συνδέσου εδώ."));
    m_form->hide();
    m_confirmationView->show();
    // The form that held the keyboard is gone; the one way on takes it.
    m_toLogin->setFocus(Qt::OtherFocusReason);
}

void RegisterScreen::submit()
{
    if (isBusy() || !validate())
        return;
    // The trimmed e-mail is sent and is also captured for the confirmation text, so the message
    // names the address that was sent even if the field changes later.
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    m_register->run([this, email, password] { return m_auth.registerUser(email, password); },
                    [this, email](const QString &result) {
                        m_result = result;
                        showConfirmation(email);
                    });
}

} // namespace mirvo
