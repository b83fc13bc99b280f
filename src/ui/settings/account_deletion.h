#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace mirvo {

class AuthController;
class Button;
class FormAction;
class Repo;
class TextField;

// Whether the typed confirmation is the word "ΔΙΑΓΡΑΦΗ" itself, capitals and all, once the
// spaces around it are trimmed. Checked here first, so that a slip costs no request.
bool confirmsDeletion(const QString &typed);

// Deletes the account with all its data on the server behind three safeguards: the typed
// confirmation word, the password and, with two-factor on, a current code. Once the server has
// deleted it, the session ends on this machine and the window leaves for the sign-in page,
// taking the sheet with it. A refusal keeps the sheet and everything typed.
class AccountDeletionForm : public QWidget {
    Q_OBJECT

public:
    AccountDeletionForm(Repo &repo, AuthController &auth, bool mfaEnabled, QWidget *parent = nullptr);

    TextField *passwordField() const { return m_password; }
    // Null with two-factor off.
    TextField *codeField() const { return m_code; }
    TextField *confirmationField() const { return m_confirmation; }
    Button *deleteButton() const { return m_delete; }

private:
    void submit();

    Repo &m_repo;
    AuthController &m_auth;
    TextField *m_password;
    TextField *m_code = nullptr;
    TextField *m_confirmation;
    Button *m_delete;
    FormAction *m_action;
};

// Opens the deletion form in a sheet titled "Διαγραφή λογαριασμού"; completes when the sheet
// closes. mfaEnabled is the signed-in user's two-factor flag.
QCoro::Task<> showAccountDeletion(QWidget *context, Repo &repo, AuthController &auth, bool mfaEnabled);

} // namespace mirvo
