/*
 * Builds a QLabel in the style's theme font, coloured through the palette's PlaceholderText role.
 */
#include "muted_label.h"

namespace mirvo {

QLabel *mutedLabel(const QString &text, TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Theme::font(style));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace mirvo
