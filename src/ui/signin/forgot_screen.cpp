#include "forgot_screen.h"

#include "auth/auth_controller.h"
#include "auth_fields.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "platform/router.h"
#include "ui/elements/messages.h"
#include "ui/route_names.h"

#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

ForgotScreen::ForgotScreen(AuthController &auth, Router &router, QWidget *parent)
    : AuthScaffold(tr("Επαναφορά κωδικού"), tr("Θα σου στείλουμε σύνδεσμο για να ορίσεις νέο κωδικό."), parent)
    , m_auth(auth)
    , m_router(router)
    , m_email(makeEmailField(tr("Email")))
    , m_send(new Button(tr("Στείλε σύνδεσμο")))
{
    controls()->addWidget(m_email);
    setFirstField(m_email);
    connect(m_email, &TextField::returnPressed, this, &ForgotScreen::submit);
    controls()->addWidget(m_send);
    connect(m_send, &Button::clicked, this, &ForgotScreen::submit);
    auto *back = new Button(tr("Πίσω στη σύνδεση"), Button::Variant::text);
    connect(back, &Button::clicked, this, [this] { m_router.go(routes::kLogin); });
    controls()->addWidget(back, 0, Qt::AlignHCenter);
}

void ForgotScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_send->setEnabled(!busy);
}

QCoro::Task<> ForgotScreen::submit()
{
    if (m_busy || m_sent)
        co_return;
    QPointer<ForgotScreen> self = this;
    setBusy(true);
    try {
        const QString message = co_await m_auth.forgotPassword(m_email->text().trimmed());
        if (self) {
            m_sent = message;
            setSubtitle(message);
            m_email->hide();
            m_send->hide();
        }
    } catch (const ApiException &error) {
        if (self)
            showError(this, error);
    } catch (const std::exception &) {
        // Only the server's refusals are shown on this page.
    }
    if (self)
        setBusy(false);
}

} // namespace mirvo
