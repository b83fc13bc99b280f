#pragma once

#include <QString>

class QWidget;

namespace mirvo {

class TextField;

// The minimum password length, counted in UTF-16 units of the text as typed (spaces count,
// nothing is trimmed); the password change uses the same rule.
inline constexpr int kMinPasswordLength = 12;
// The message for a password that breaks the rule, or an empty text.
QString passwordRuleError(const QString &password);

// The e-mail field of the signed-out pages: envelope icon in front, e-mail input hints, no
// autocorrection; its label is also its accessible name, for password managers and readers.
TextField *makeEmailField(const QString &label);
// A hidden password field with a padlock in front; revealable adds the eye that shows it.
TextField *makePasswordField(const QString &label, bool revealable);
// Enter in one field moves on to the next control, as a keyboard's "next" does.
void moveOnWithEnter(TextField *from, QWidget *to);
// Shows message under the field when the check failed, clears it otherwise; returns ok.
bool check(TextField *field, bool ok, const QString &message);

} // namespace mirvo
