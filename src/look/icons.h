#pragma once

#include "color/color_scheme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QPainter;
class QRectF;

// Icons of the Material Icons font family, looked up by their ligature name ("home",
// "visibility_off"). The outlined variant is the program's icon family; the filled one marks
// the selected navigation destination.
namespace mirvo::icons {

enum class Variant { outlined, filled };

// The glyph of the named icon, or an empty text for an unknown name.
QString glyph(const QString &name);
bool exists(const QString &name);
QFont font(int pixelSize, Variant variant = Variant::outlined);

// Draws the icon centred in rect, sized to the smaller of its sides.
void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
           Variant variant = Variant::outlined);

// An icon for standard widgets (tool buttons, menus) drawn in a colour of the current scheme,
// so it follows a switch between light and dark.
QIcon icon(const QString &name, ColorRole role = ColorRole::onSurfaceVariant, Variant variant = Variant::outlined);

} // namespace mirvo::icons
