#pragma once

#include <QColor>

namespace mirvo {

// The colour at the given opacity (0 to 1): disabled content, state layers and scrims are
// scheme roles seen through, not roles of their own.
QColor withAlpha(QColor color, double alpha);

} // namespace mirvo
