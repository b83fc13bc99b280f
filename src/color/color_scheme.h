#pragma once

#include "tonal_palette.h"

#include <QColor>
#include <QString>

#include <array>

namespace mirvo {

// Every colour role of the scheme, in one list so that the enumeration, the getters and the
// role names cannot drift apart.
// clang-format off
#define MIRVO_COLOR_ROLES(X) \
    X(primaryPaletteKeyColor) \
    X(secondaryPaletteKeyColor) \
    X(tertiaryPaletteKeyColor) \
    X(neutralPaletteKeyColor) \
    X(neutralVariantPaletteKeyColor) \
    X(errorPaletteKeyColor) \
    X(background) \
    X(onBackground) \
    X(surface) \
    X(surfaceDim) \
    X(surfaceBright) \
    X(surfaceContainerLowest) \
    X(surfaceContainerLow) \
    X(surfaceContainer) \
    X(surfaceContainerHigh) \
    X(surfaceContainerHighest) \
    X(onSurface) \
    X(surfaceVariant) \
    X(onSurfaceVariant) \
    X(inverseSurface) \
    X(inverseOnSurface) \
    X(outline) \
    X(outlineVariant) \
    X(shadow) \
    X(scrim) \
    X(surfaceTint) \
    X(primary) \
    X(onPrimary) \
    X(primaryContainer) \
    X(onPrimaryContainer) \
    X(inversePrimary) \
    X(secondary) \
    X(onSecondary) \
    X(secondaryContainer) \
    X(onSecondaryContainer) \
    X(tertiary) \
    X(onTertiary) \
    X(tertiaryContainer) \
    X(onTertiaryContainer) \
    X(error) \
    X(onError) \
    X(errorContainer) \
    X(onErrorContainer) \
    X(primaryFixed) \
    X(primaryFixedDim) \
    X(onPrimaryFixed) \
    X(onPrimaryFixedVariant) \
    X(secondaryFixed) \
    X(secondaryFixedDim) \
    X(onSecondaryFixed) \
    X(onSecondaryFixedVariant) \
    X(tertiaryFixed) \
    X(tertiaryFixedDim) \
    X(onTertiaryFixed) \
    X(onTertiaryFixedVariant)
// clang-format on

enum class ColorRole {
#define MIRVO_ROLE_ENUM(name) name,
    MIRVO_COLOR_ROLES(MIRVO_ROLE_ENUM)
#undef MIRVO_ROLE_ENUM
};

inline constexpr int kColorRoleCount = 0
#define MIRVO_ROLE_COUNT(name) +1
    MIRVO_COLOR_ROLES(MIRVO_ROLE_COUNT)
#undef MIRVO_ROLE_COUNT
    ;

// The role's name as written above ("surfaceContainerLow").
QString colorRoleName(ColorRole role);

// The six palettes of a tonal-spot scheme: a calm primary at the seed's hue, a muted
// secondary, a tertiary turned 60 degrees, two near-greys and a fixed red for errors.
struct SchemePalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static SchemePalettes tonalSpot(quint32 seedArgb);
};

// The program's colours: one value per role, grown from one seed colour for light or dark,
// at the standard contrast level.
class ColorScheme {
public:
    static ColorScheme fromSeed(quint32 seedArgb, bool dark);
    // Every role moved the fraction t (0 to 1) of the way from one scheme to the other, for
    // cross-fading between light and dark.
    static ColorScheme mixed(const ColorScheme &from, const ColorScheme &to, double t);

    bool isDark() const { return m_dark; }
    QColor color(ColorRole role) const { return QColor::fromRgba(m_argb[static_cast<int>(role)]); }
    quint32 argb(ColorRole role) const { return m_argb[static_cast<int>(role)]; }

#define MIRVO_ROLE_GETTER(name)                                                                                        \
    QColor name() const                                                                                                \
    {                                                                                                                  \
        return color(ColorRole::name);                                                                                 \
    }
    MIRVO_COLOR_ROLES(MIRVO_ROLE_GETTER)
#undef MIRVO_ROLE_GETTER

private:
    bool m_dark = false;
    std::array<quint32, kColorRoleCount> m_argb{};
};

} // namespace mirvo
