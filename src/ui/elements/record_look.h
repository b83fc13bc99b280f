#pragma once

#include <QColor>
#include <QString>

namespace mirvo {

// The icon (a name for icons::paint and icons::icon) of a category's icon name or an account
// kind's wire name; "label" (a tag) for every other name.
QString iconFor(const QString &name);

// The colour of a stored colour text: "#rrggbb" opaque, "#aarrggbb" with its alpha.
QColor colorOf(const QString &text);

} // namespace mirvo
