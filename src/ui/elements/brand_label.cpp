/*
 * Sets the brand label's font, colour and placement from its Place; only the rail version is
 * centred and given a top margin.
 */
#include "brand_label.h"

#include "look/theme.h"

namespace mirvo {

namespace {
constexpr int kRailLetterSpacing = 2;
constexpr int kRailTopMargin = 20;
constexpr int kPageLetterSpacing = 6;
} // namespace

BrandLabel::BrandLabel(Place place, QWidget *parent)
    : QLabel(QStringLiteral("MIRVO"), parent)
{
    const bool onRail = place == Place::rail;
    QFont font = Theme::font(onRail ? TextStyle::titleMedium : TextStyle::displaySmall);
    font.setWeight(QFont::ExtraBold);
    // Absolute spacing in pixels: 2 on the rail and 6 on the signed-out page.
    font.setLetterSpacing(QFont::AbsoluteSpacing, onRail ? kRailLetterSpacing : kPageLetterSpacing);
    setFont(font);
    // The text colour comes from the palette's Highlight role.
    setForegroundRole(QPalette::Highlight);
    if (onRail) {
        setAlignment(Qt::AlignCenter);
        setContentsMargins(0, kRailTopMargin, 0, 0);
    }
}

} // namespace mirvo
