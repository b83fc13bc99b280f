/*
 * Asks for the second factor of a sign-in and sends it to AuthController::completeMfa through
 * m_verify, together with the challenge given at construction. The code field gets a larger,
 * letter-spaced, centred font and accepts any text. Enter and the confirm button both call submit.
 * Every refusal is shown, and the two codes that mean the challenge can no longer be used also
 * send the user back to the login route.
 */
#include "mfa_screen.h"

#include "auth/auth_controller.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "platform/router.h"
#include "ui/elements/form_action.h"
#include "ui/elements/messages.h"
#include "ui/route_names.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

namespace {
// Pixel size and absolute letter spacing for the code field's input font, applied in the
// constructor.
constexpr int kCodeFontSize = 24;
constexpr int kCodeLetterSpacing = 4;
} // namespace

MfaScreen::MfaScreen(AuthController &auth, Router &router, QString challenge, QWidget *parent)
    : AuthScaffold(tr("Επαλήθευση δύο βημάτων"),
                   tr("Βάλε τον 6ψήφιο κωδικό από την εφαρμογή authenticator, ή έναν κωδικό ανάκτησης."), parent)
    , m_auth(auth)
    , m_router(router)
    , m_challenge(std::move(challenge))
    , m_code(new TextField)
    , m_confirm(new Button(tr("Επιβεβαίωση")))
    , m_verify(new FormAction(this))
{
    m_verify->disableWhileBusy(m_confirm);
    m_verify->onRefusal([this](const ApiException &refusal) { showRefusal(refusal); });

    QFont codeFont = m_code->lineEdit()->font();
    codeFont.setPixelSize(kCodeFontSize);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, kCodeLetterSpacing);
    m_code->setInputFont(codeFont);
    m_code->lineEdit()->setAlignment(Qt::AlignCenter);
    m_code->lineEdit()->setPlaceholderText(QStringLiteral("123456"));
    // Recovery codes hold letters, so the field takes any text.
    m_code->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_code->lineEdit()->setAccessibleName(tr("Κωδικός επαλήθευσης"));
    controls()->addWidget(m_code);
    setFirstField(m_code);
    connect(m_code, &TextField::returnPressed, this, &MfaScreen::submit);

    controls()->addWidget(m_confirm);
    connect(m_confirm, &Button::clicked, this, &MfaScreen::submit);

    auto *back = new Button(tr("Πίσω"), Button::Variant::text);
    connect(back, &Button::clicked, this, [this] { m_router.go(routes::kLogin); });
    controls()->addWidget(back, 0, Qt::AlignHCenter);
}

bool MfaScreen::isBusy() const
{
    return m_verify->isBusy();
}

void MfaScreen::submit()
{
    // Trimming drops spaces around a pasted code. A field that is empty, or blank after trimming,
    // sends no request.
    const QString code = m_code->text().trimmed();
    if (code.isEmpty())
        return;
    // On success the session is signed in and the redirect shows the dashboard.
    m_verify->run([this, code] { return m_auth.completeMfa(m_challenge, code); });
}

void MfaScreen::showRefusal(const ApiException &refusal)
{
    // The error is shown in every case; the route change follows only for the two codes below.
    showError(this, refusal);
    // The challenge is spent or wrong: the sign-in starts again from the beginning.
    if (refusal.code() == QLatin1String("CHALLENGE_INVALID") || refusal.code() == QLatin1String("MFA_INVALID"))
        m_router.go(routes::kLogin);
}

} // namespace mirvo
