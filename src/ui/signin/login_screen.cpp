/*
 * Lays out the sign-in form: e-mail and password fields, a hidden card for an unconfirmed address
 * with its resend button, the submit button, and links to the forgot and register routes and to
 * the server setting. submit validates the fields, clears any earlier unverified notice, remembers
 * the trimmed e-mail and calls AuthController::login through m_signIn. A returned challenge sends
 * the router to the MFA route. Refusals come back to showRefusal, which turns EMAIL_NOT_VERIFIED
 * into the card; resend then reuses the address kept with it.
 */
#include "login_screen.h"

#include "auth/auth_controller.h"
#include "auth_fields.h"
#include "kit/button.h"
#include "kit/card.h"
#include "kit/text_field.h"
#include "platform/router.h"
#include "server_link.h"
#include "ui/elements/form_action.h"
#include "ui/elements/messages.h"
#include "ui/route_names.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

LoginScreen::LoginScreen(AuthController &auth, Router &router, ServerUrl &serverUrl, QWidget *parent)
    : AuthScaffold(tr("Σύνδεση"), {}, parent)
    , m_auth(auth)
    , m_router(router)
    , m_email(makeEmailField(tr("Email")))
    , m_password(makePasswordField(tr("Κωδικός"), true))
    , m_unverifiedCard(new Card)
    , m_resend(new Button(tr("Στείλε ξανά τον σύνδεσμο"), Button::Variant::text))
    , m_submit(new Button(tr("Σύνδεση")))
    , m_serverLink(new ServerLink(serverUrl))
    , m_signIn(new FormAction(this))
    , m_resendLink(new FormAction(this))
{
    // The sign-in and the resend run through two separate FormActions. Only m_signIn shows
    // progress on the submit button and passes refusals to showRefusal.
    m_signIn->showProgressOn(m_submit);
    m_signIn->onRefusal([this](const ApiException &refusal) { showRefusal(refusal); });

    controls()->addWidget(m_email);
    setFirstField(m_email);
    controls()->addWidget(m_password);
    moveOnWithEnter(m_email, m_password);
    connect(m_password, &TextField::returnPressed, this, &LoginScreen::submit);

    m_unverifiedCard->setColorRole(ColorRole::tertiaryContainer);
    auto *cardLayout = new QVBoxLayout(m_unverifiedCard);
    auto *notice = new QLabel(tr("Δεν έχεις επιβεβαιώσει ακόμα το email σου. Άνοιξε τον σύνδεσμο που σου στείλαμε."));
    notice->setWordWrap(true);
    notice->setForegroundRole(QPalette::WindowText);
    cardLayout->addWidget(notice);
    m_resend->setFullWidth(false);
    cardLayout->addWidget(m_resend, 0, Qt::AlignLeft);
    controls()->addSpacing(4);
    controls()->addWidget(m_unverifiedCard);
    // The card starts hidden; only setUnverifiedEmail shows it, and only while an address is kept
    // for resending.
    m_unverifiedCard->hide();
    connect(m_resend, &Button::clicked, this, &LoginScreen::resend);

    controls()->addWidget(m_submit);
    connect(m_submit, &Button::clicked, this, &LoginScreen::submit);

    auto *forgot = new Button(tr("Ξέχασα τον κωδικό μου"), Button::Variant::text);
    connect(forgot, &Button::clicked, this, [this] { m_router.go(routes::kForgot); });
    controls()->addWidget(forgot, 0, Qt::AlignHCenter);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    controls()->addWidget(divider);

    auto *create = new Button(tr("Δημιουργία λογαριασμού"), Button::Variant::outlined);
    connect(create, &Button::clicked, this, [this] { m_router.go(routes::kRegister); });
    controls()->addWidget(create);
    controls()->addWidget(m_serverLink, 0, Qt::AlignHCenter);
}

bool LoginScreen::validate()
{
    // Both checks run before the results are combined, so each field shows its own error at once.
    // The e-mail test only looks for an '@', so "x@" passes and the server judges the rest.
    const bool emailOk = check(m_email, m_email->text().contains(QLatin1Char('@')), tr("Βάλε το email σου"));
    const bool passwordOk = check(m_password, !m_password->text().isEmpty(), tr("Βάλε τον κωδικό σου"));
    return emailOk && passwordOk;
}

bool LoginScreen::isBusy() const
{
    return m_signIn->isBusy();
}

void LoginScreen::setUnverifiedEmail(std::optional<QString> email)
{
    m_unverifiedEmail = std::move(email);
    m_unverifiedCard->setVisible(m_unverifiedEmail.has_value());
}

void LoginScreen::submit()
{
    if (isBusy() || !validate())
        return;
    // Clearing first means only a refusal of this attempt can bring the card back.
    setUnverifiedEmail(std::nullopt);
    // Kept in a member as well as used in the request, because showRefusal needs the address the
    // server refused, not what the field may hold by then.
    m_submittedEmail = m_email->text().trimmed();
    const QString password = m_password->text();
    m_signIn->run([this, password] { return m_auth.login(m_submittedEmail, password); },
                  [this](const std::optional<QString> &challenge) {
                      // Without a challenge the user is signed in and the redirect moves on.
                      if (challenge)
                          m_router.go(routes::kMfa, *challenge);
                  });
}

void LoginScreen::showRefusal(const ApiException &refusal)
{
    // An unconfirmed e-mail shows the card with that attempt's address instead of an error
    // message; every other code goes to showError.
    if (refusal.code() == QLatin1String("EMAIL_NOT_VERIFIED"))
        setUnverifiedEmail(m_submittedEmail);
    else
        showError(this, refusal);
}

void LoginScreen::resend()
{
    // The address exists only while setUnverifiedEmail has shown the card.
    if (!m_unverifiedEmail)
        return;
    const QString email = *m_unverifiedEmail;
    m_resendLink->run([this, email] { return m_auth.resendVerification(email); },
                      [this] { showInfo(this, tr("Στάλθηκε ξανά.")); });
}

} // namespace mirvo
