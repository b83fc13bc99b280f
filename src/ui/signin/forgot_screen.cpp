/*
 * Builds the password-reset form on the sign-in scaffold and sends both Enter in the e-mail field
 * and the send button to submit. submit passes the trimmed address to
 * AuthController::forgotPassword through m_request. When that succeeds, showSent stores the
 * server's message, puts it in the subtitle and hides the field and button, so no second request
 * follows.
 */
#include "forgot_screen.h"

#include "auth/auth_controller.h"
#include "auth_fields.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "platform/router.h"
#include "ui/elements/form_action.h"
#include "ui/route_names.h"

#include <QVBoxLayout>

namespace mirvo {

ForgotScreen::ForgotScreen(AuthController &auth, Router &router, QWidget *parent)
    : AuthScaffold(tr("Επαναφορά κωδικού"), tr("Θα σου στείλουμε σύνδεσμο για να ορίσεις νέο κωδικό."), parent)
    , m_auth(auth)
    , m_router(router)
    , m_email(makeEmailField(tr("Email")))
    , m_send(new Button(tr("Στείλε σύνδεσμο")))
    , m_request(new FormAction(this))
{
    m_request->disableWhileBusy(m_send);

    controls()->addWidget(m_email);
    setFirstField(m_email);
    connect(m_email, &TextField::returnPressed, this, &ForgotScreen::submit);
    controls()->addWidget(m_send);
    connect(m_send, &Button::clicked, this, &ForgotScreen::submit);
    auto *back = new Button(tr("Πίσω στη σύνδεση"), Button::Variant::text);
    connect(back, &Button::clicked, this, [this] { m_router.go(routes::kLogin); });
    controls()->addWidget(back, 0, Qt::AlignHCenter);
}

bool ForgotScreen::isBusy() const
{
    return m_request->isBusy();
}

void ForgotScreen::submit()
{
    // After one accepted request m_sent holds a value, even when the message is empty, so later
    // presses of Enter do nothing.
    if (m_sent)
        return;
    const QString email = m_email->text().trimmed();
    m_request->run([this, email] { return m_auth.forgotPassword(email); },
                   [this](const QString &message) { showSent(message); });
}

void ForgotScreen::showSent(const QString &message)
{
    m_sent = message;
    setSubtitle(message);
    m_email->hide();
    m_send->hide();
}

} // namespace mirvo
