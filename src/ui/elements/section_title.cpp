/*
 * Styles a plain label as a section heading, with its spacing set through contents margins.
 */
#include "section_title.h"

#include "look/theme.h"

namespace mirvo {

SectionTitle::SectionTitle(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    QFont font = Theme::font(TextStyle::titleMedium);
    font.setWeight(QFont::Bold);
    setFont(font);
    setContentsMargins(0, 20, 0, 8);
}

} // namespace mirvo
