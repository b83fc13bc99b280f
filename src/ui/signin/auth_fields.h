#pragma once

#include "ui/elements/password_rule.h"

#include <QString>

class QWidget;

namespace mirvo {

class TextField;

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
