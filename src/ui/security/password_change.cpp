/*
 * Builds the password-change sheet and runs it. changePassword lays out a SecurityForm with three
 * password fields, plus a code field when two-factor is on, then connects its action button. A
 * click does nothing while the form's action is busy or while fieldsPass finds a field at fault.
 * Otherwise the typed texts are copied into the request and handed to the form action, whose
 * success closes the sheet through closeWithMessage. The coroutine itself only waits for the sheet
 * to close.
 */
#include "password_change.h"

#include "data/repo.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "security_form.h"
#include "ui/elements/form_action.h"
#include "ui/elements/password_rule.h"
#include "ui/elements/sheets.h"

#include <QPointer>

namespace mirvo {

namespace {

struct PasswordFields {
    TextField *current;
    TextField *next;
    TextField *again;
    TextField *code; // null while two-factor is off
};

// Sets the field's message and reports whether it passed. An empty error both clears an earlier
// message and counts as a pass, so one call does both.
bool check(TextField *field, const QString &error)
{
    field->setErrorText(error);
    return error.isEmpty();
}

// Every field shows its own message, so all of them are checked even after a failure.
bool fieldsPass(const PasswordFields &fields)
{
    const QString required = QObject::tr("Υποχρεωτικό");
    bool ok = check(fields.current, fields.current->text().isEmpty() ? required : QString());
    // The check stays on the left of && so it runs even after an earlier failure; written as ok &&
    // check, a failed field would leave later fields without their messages.
    ok = check(fields.next, passwordRuleError(fields.next->text())) && ok;
    ok = check(fields.again, fields.again->text() == fields.next->text() ? QString() : QObject::tr("Δεν ταιριάζουν"))
        && ok;
    if (fields.code)
        ok = check(fields.code, fields.code->text().isEmpty() ? required : QString()) && ok;
    return ok;
}

} // namespace

QCoro::Task<> changePassword(QWidget *context, Repo &repo, bool mfaEnabled)
{
    auto *form = new SecurityForm;
    PasswordFields fields{form->addPasswordField(QObject::tr("Τρέχων κωδικός")),
                          form->addPasswordField(QObject::tr("Νέος κωδικός (12+ χαρακτήρες)")),
                          form->addPasswordField(QObject::tr("Ξανά ο νέος κωδικός")),
                          mfaEnabled ? form->addTextField(QObject::tr("Κωδικός 2FA")) : nullptr};
    Button *change = form->addActionButton(QObject::tr("Αλλαγή"));
    // Kept as a QPointer so the success handler can tell that the context widget was destroyed
    // while the request was running.
    const QPointer<QWidget> screen = context;
    QObject::connect(change, &Button::clicked, form, [form, fields, screen, &repo] {
        if (form->action()->isBusy() || !fieldsPass(fields))
            return;
        const QString current = fields.current->text();
        const QString next = fields.next->text();
        // Without a code field a null string is sent as the code.
        const QString code = fields.code ? fields.code->text() : QString();
        // repo is captured by reference, so the Repo has to outlive the request. The values are
        // copies, so later edits to the fields do not change what was sent.
        form->action()->run([&repo, current, next, code] { return repo.changePassword(current, next, code); },
                            [form, screen](const QString &message) { closeWithMessage(form, screen, message); });
    });
    auto showing = showFormSheet(context, QObject::tr("Αλλαγή κωδικού"), form);
    co_await showing;
}

} // namespace mirvo
