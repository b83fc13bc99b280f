/*
 * Builds the fields of the signed-out pages: e-mail and password inputs with their icons and input
 * hints, a helper that moves focus on Enter, and one that shows or clears a field's error.
 */
#include "auth_fields.h"

#include "kit/text_field.h"

#include <QLineEdit>

namespace mirvo {

TextField *makeEmailField(const QString &label)
{
    auto *field = new TextField(label);
    field->setLeadingIcon(QStringLiteral("mail"));
    field->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                           | Qt::ImhNoPredictiveText);
    return field;
}

TextField *makePasswordField(const QString &label, bool revealable)
{
    auto *field = new TextField(label);
    field->setLeadingIcon(QStringLiteral("lock"));
    // A revealable field uses TextField's password mode; otherwise the line edit only echoes
    // masks, with nothing to show the text.
    if (revealable)
        field->setPasswordMode(true);
    else
        field->lineEdit()->setEchoMode(QLineEdit::Password);
    field->lineEdit()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase
                                           | Qt::ImhNoPredictiveText);
    return field;
}

void moveOnWithEnter(TextField *from, QWidget *to)
{
    // The target is the connection's context, so the link ends when the target is destroyed.
    QObject::connect(from, &TextField::returnPressed, to, [to] { to->setFocus(Qt::TabFocusReason); });
}

bool check(TextField *field, bool ok, const QString &message)
{
    // An empty text clears any earlier error.
    field->setErrorText(ok ? QString() : message);
    return ok;
}

} // namespace mirvo
