/*
 * Builds the sheet that replaces the recovery codes: a note, a password field and a code field,
 * sent together through the form action when the button is pressed. On success the sheet is closed
 * first. The new codes are then shown over the context if it still exists. The coroutine waits
 * only for the sheet, not for the codes dialog.
 */
#include "regenerate_codes.h"

#include "data/repo.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "recovery_codes_dialog.h"
#include "security_form.h"
#include "ui/elements/form_action.h"
#include "ui/elements/sheets.h"

#include <QPointer>

namespace mirvo {

QCoro::Task<> regenerateCodes(QWidget *context, Repo &repo)
{
    auto *form = new SecurityForm;
    form->addText(QObject::tr("Οι παλιοί κωδικοί ανάκτησης παύουν να ισχύουν."));
    TextField *password = form->addPasswordField(QObject::tr("Κωδικός"));
    TextField *code = form->addTextField(QObject::tr("Κωδικός 2FA"));
    Button *create = form->addActionButton(QObject::tr("Δημιουργία"));
    const QPointer<QWidget> screen = context;
    QObject::connect(create, &Button::clicked, form, [form, password, code, screen, &repo] {
        const QString typedPassword = password->text();
        // Only the code is trimmed, so spaces pasted around it are dropped, while the password
        // goes out exactly as typed.
        const QString typedCode = code->text().trimmed();
        form->action()->run(
            [&repo, typedPassword, typedCode] { return repo.regenerateRecoveryCodes(typedPassword, typedCode); },
            [form, screen](const QStringList &codes) {
                // The sheet closes before the dialog opens. The QPointer test skips the dialog
                // when the context was destroyed while the request ran.
                closeFormSheet(form);
                if (screen)
                    showRecoveryCodes(screen, codes);
            });
    });
    auto showing = showFormSheet(context, QObject::tr("Νέοι κωδικοί ανάκτησης"), form);
    co_await showing;
}

} // namespace mirvo
