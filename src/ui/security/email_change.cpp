/*
 * Builds the change-of-address form, which has a two-factor field only when mfaEnabled is true.
 * Its button sends the typed values through the repository, and a success closes the sheet with
 * the server's message.
 */
#include "email_change.h"

#include "data/repo.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "security_form.h"
#include "ui/elements/form_action.h"
#include "ui/elements/sheets.h"

#include <QLineEdit>
#include <QPointer>

namespace mirvo {

QCoro::Task<> changeEmail(QWidget *context, Repo &repo, bool mfaEnabled)
{
    auto *form = new SecurityForm;
    TextField *email = form->addTextField(QObject::tr("Νέο email"));
    email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                           | Qt::ImhNoPredictiveText);
    TextField *password = form->addPasswordField(QObject::tr("Κωδικός"));
    TextField *code = mfaEnabled ? form->addTextField(QObject::tr("Κωδικός 2FA")) : nullptr;
    Button *send = form->addActionButton(QObject::tr("Στείλε επιβεβαίωση"));
    // Held as a guarded pointer, so that when the request finishes it can be told whether the
    // context widget still exists.
    const QPointer<QWidget> screen = context;
    QObject::connect(send, &Button::clicked, form, [form, email, password, code, screen, &repo] {
        const QString newEmail = email->text().trimmed();
        const QString typedPassword = password->text();
        const QString typedCode = code ? code->text() : QString();
        // The values are copied into the request when it starts, so editing the fields afterwards
        // does not change a running request.
        form->action()->run([&repo, newEmail, typedPassword,
                             typedCode] { return repo.changeEmail(typedPassword, newEmail, typedCode); },
                            [form, screen](const QString &message) { closeWithMessage(form, screen, message); });
    });
    auto showing = showFormSheet(context, QObject::tr("Αλλαγή email"), form);
    co_await showing;
}

} // namespace mirvo
