/*
 * Checks a password against the shared minimum length; an empty result means it passes.
 */
#include "password_rule.h"

#include <QCoreApplication>

namespace mirvo {

QString passwordRuleError(const QString &password)
{
    return password.size() >= kMinPasswordLength ? QString()
                                                 : QCoreApplication::translate("mirvo", "Τουλάχιστον 12 χαρακτήρες");
}

} // namespace mirvo
