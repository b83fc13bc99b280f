#pragma once

#include <QString>

namespace mirvo {

// The minimum password length, counted in UTF-16 units of the text as typed (spaces count,
// nothing is trimmed): the same rule for a new account and for a changed password.
inline constexpr int kMinPasswordLength = 12;
// The message for a password that breaks the rule, or an empty text.
QString passwordRuleError(const QString &password);

} // namespace mirvo
