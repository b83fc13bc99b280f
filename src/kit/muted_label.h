#pragma once

#include "look/theme.h"

#include <QLabel>

namespace mirvo {

// Secondary text in a type style: the muted (placeholder) colour of the theme.
QLabel *mutedLabel(const QString &text, TextStyle style, QWidget *parent = nullptr);

} // namespace mirvo
