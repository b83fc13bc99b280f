#include "login_screen.h"

#include "auth/auth_controller.h"
#include "auth_fields.h"
#include "kit/button.h"
#include "kit/card.h"
#include "kit/text_field.h"
#include "platform/router.h"
#include "server_link.h"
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
{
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
    const bool emailOk = check(m_email, m_email->text().contains(QLatin1Char('@')), tr("Βάλε το email σου"));
    const bool passwordOk = check(m_password, !m_password->text().isEmpty(), tr("Βάλε τον κωδικό σου"));
    return emailOk && passwordOk;
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    showBusyInPlaceOfLabel(m_submit, busy);
}

void LoginScreen::setUnverifiedEmail(std::optional<QString> email)
{
    m_unverifiedEmail = std::move(email);
    m_unverifiedCard->setVisible(m_unverifiedEmail.has_value());
}

QCoro::Task<> LoginScreen::submit()
{
    if (m_busy || !validate())
        co_return;
    QPointer<LoginScreen> self = this;
    setBusy(true);
    setUnverifiedEmail(std::nullopt);
    const QString email = m_email->text().trimmed();
    try {
        const std::optional<QString> challenge = co_await m_auth.login(email, m_password->text());
        if (self && challenge)
            m_router.go(routes::kMfa, *challenge);
    } catch (const ApiException &error) {
        if (self) {
            if (error.code() == QLatin1String("EMAIL_NOT_VERIFIED"))
                setUnverifiedEmail(email);
            else
                showError(this, error);
        }
    } catch (const std::exception &) {
        // Only the server's refusals are shown on this page.
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> LoginScreen::resend()
{
    if (!m_unverifiedEmail)
        co_return;
    QPointer<LoginScreen> self = this;
    try {
        co_await m_auth.resendVerification(*m_unverifiedEmail);
        if (self)
            showInfo(this, tr("Στάλθηκε ξανά."));
    } catch (const std::exception &error) {
        if (self)
            showError(this, error);
    }
}

} // namespace mirvo
