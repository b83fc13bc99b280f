/*
 * Builds the form for turning two-factor off. Its button runs one request that disables two-factor
 * and then fetches the user again, and a success closes the sheet with a fixed confirmation.
 */
#include "mfa_disable.h"

#include "auth/auth_controller.h"
#include "data/repo.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "security_form.h"
#include "ui/elements/form_action.h"
#include "ui/elements/sheets.h"

#include <QPointer>

namespace mirvo {

namespace {

QCoro::Task<> disableThenRefresh(Repo &repo, AuthController &auth, QString password, QString code)
{
    // The user is fetched only after the disable request has completed.
    co_await repo.mfaDisable(password, code);
    co_await auth.refreshUser();
}

} // namespace

QCoro::Task<> disableMfa(QWidget *context, Repo &repo, AuthController &auth)
{
    auto *form = new SecurityForm;
    form->addText(QObject::tr("Ο λογαριασμός σου θα προστατεύεται μόνο από τον κωδικό."));
    TextField *password = form->addPasswordField(QObject::tr("Κωδικός"));
    TextField *code = form->addTextField(QObject::tr("Κωδικός 2FA ή ανάκτησης"));
    Button *disable = form->addActionButton(QObject::tr("Απενεργοποίηση"), true);
    // Held as a guarded pointer, because the request can finish after the context widget is gone.
    const QPointer<QWidget> screen = context;
    QObject::connect(disable, &Button::clicked, form, [form, password, code, screen, &repo, &auth] {
        const QString typedPassword = password->text();
        // Only the code is trimmed. The password is sent exactly as typed, since spaces can be
        // part of it.
        const QString typedCode = code->text().trimmed();
        form->action()->run(
            [&repo, &auth, typedPassword, typedCode] {
                return disableThenRefresh(repo, auth, typedPassword, typedCode);
            },
            [form, screen] { closeWithMessage(form, screen, QObject::tr("Το 2FA απενεργοποιήθηκε.")); });
    });
    auto showing = showFormSheet(context, QObject::tr("Απενεργοποίηση 2FA"), form);
    co_await showing;
}

} // namespace mirvo
