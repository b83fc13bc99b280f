/*
 * Works on a copy, so the caller's colour keeps its alpha.
 */
#include "alpha.h"

namespace mirvo {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace mirvo
