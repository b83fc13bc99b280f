/*
 * Builds the form that deletes the signed-in user's account, and the sheet that shows it. The
 * constructor lays out a warning, the password field, a two-factor field when that is on, and the
 * confirmation field, then sends the delete button's clicks to submit. submit checks the
 * confirmation word on this machine, reads the fields and hands deleteThenSignOut to the
 * FormAction. That coroutine awaits the server's deletion before the local sign-out.
 */
#include "account_deletion.h"

#include "auth/auth_controller.h"
#include "data/repo.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "look/theme.h"
#include "ui/elements/form_action.h"
#include "ui/elements/messages.h"
#include "ui/elements/sheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Only surrounding whitespace is forgiven: QString equality is exact, so any change of letter case
// fails the check.
const QString kConfirmationWord = QStringLiteral("ΔΙΑΓΡΑΦΗ");

// The session ends only once the server has deleted the account; until then the form stays
// busy, so a second press cannot send the request again.
QCoro::Task<> deleteThenSignOut(Repo &repo, AuthController &auth, QString password, QString code)
{
    // If the awaited deletion throws, the coroutine stops there and signOutLocally is never
    // called, so the user stays signed in.
    auto deletion = repo.deleteUserAccount(std::move(password), std::move(code));
    co_await deletion;
    auto signOut = auth.signOutLocally();
    co_await signOut;
}

} // namespace

bool confirmsDeletion(const QString &typed)
{
    return typed.trimmed() == kConfirmationWord;
}

AccountDeletionForm::AccountDeletionForm(Repo &repo, AuthController &auth, bool mfaEnabled, QWidget *parent)
    : QWidget(parent)
    , m_repo(repo)
    , m_auth(auth)
    , m_password(new TextField(tr("Κωδικός")))
    , m_confirmation(new TextField(tr("Γράψε ΔΙΑΓΡΑΦΗ για επιβεβαίωση")))
    , m_delete(new Button(tr("Διαγραφή για πάντα")))
    , m_action(new FormAction(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *warning = new QLabel(tr("Διαγράφονται ΟΛΑ: κινήσεις, συνδρομές, λογαριασμοί. Δεν αναιρείται. Κάνε πρώτα "
                                  "εξαγωγή αν θες αντίγραφο."));
    warning->setFont(Theme::font(TextStyle::bodyMedium));
    warning->setWordWrap(true);
    layout->addWidget(warning);

    m_password->lineEdit()->setEchoMode(QLineEdit::Password);
    // Besides hiding the echo, these hints ask the input method not to capitalize, predict or
    // remember what is typed.
    m_password->lineEdit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase
                                                | Qt::ImhNoPredictiveText);
    layout->addWidget(m_password);
    // The code field exists only with two-factor on; otherwise m_code stays null, and submit
    // checks for that.
    if (mfaEnabled) {
        m_code = new TextField(tr("Κωδικός 2FA"));
        m_code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
        layout->addWidget(m_code);
    }
    m_confirmation->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    layout->addWidget(m_confirmation);

    m_delete->setDestructive(true);
    m_action->showProgressOn(m_delete);
    connect(m_delete, &Button::clicked, this, &AccountDeletionForm::submit);
    layout->addWidget(m_delete);
}

void AccountDeletionForm::submit()
{
    if (m_action->isBusy())
        return;
    if (!confirmsDeletion(m_confirmation->text())) {
        showInfo(this, tr("Γράψε ΔΙΑΓΡΑΦΗ με κεφαλαία."));
        return;
    }
    // Sent exactly as typed: a password may begin or end with a space.
    const QString password = m_password->text();
    // Without the two-factor field the request carries a null QString as its code.
    const QString code = m_code ? m_code->text() : QString();
    // Password and code are captured by value, so editing the fields after the press does not
    // change a request that is already running.
    m_action->run([this, password, code] { return deleteThenSignOut(m_repo, m_auth, password, code); });
}

QCoro::Task<> showAccountDeletion(QWidget *context, Repo &repo, AuthController &auth, bool mfaEnabled)
{
    auto showing
        = showFormSheet(context, QObject::tr("Διαγραφή λογαριασμού"), new AccountDeletionForm(repo, auth, mfaEnabled));
    co_await showing;
}

} // namespace mirvo
