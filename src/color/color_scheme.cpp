/*
 * Turns one seed colour into a full light or dark scheme. tonalSpot derives six tonal palettes
 * from the seed's hue. fromSeed then asks a SchemeBuilder for each role's colour: the builder
 * finds the role's row in kRoles, takes that row's light or dark tone, and moves it until it
 * reaches the row's contrast ratio against its background roles. It also keeps paired roles a set
 * number of tones apart and keeps surfaces out of tones 50 to 59. Background tones are solved by
 * the same recursion, so each role's tone depends on the rows it names. mixed blends two finished
 * schemes channel by channel.
 */
#include "color_scheme.h"

#include "hct.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace mirvo {
namespace {

// Which of the six SchemePalettes a role draws its colour from; palette() maps each value to the
// matching member.
enum class Palette { primary, secondary, tertiary, neutral, neutralVariant, error };

// Where a role's contrast is measured against: nothing, one role, or the scheme's most
// prominent surface (the bright one in dark mode, the dim one in light mode).
struct Background {
    // With kind role, value names the role to measure against; highestSurface picks the surface by
    // mode and does not read value.
    enum Kind { none, role, highestSurface } kind = none;
    ColorRole value = ColorRole::surface;
};

// kNoBackground leaves a role's tone as the table gives it; kHighestSurface measures against
// surfaceBright in dark and surfaceDim in light.
constexpr Background kNoBackground{};
constexpr Background kHighestSurface{Background::highestSurface};
// on(x) measures contrast against role x, whose own tone is solved first by the same recursion in
// tone().
constexpr Background on(ColorRole role)
{
    return {Background::role, role};
}

// With nearer, roleA is nearest the background in both modes; with lighter, roleA is always the
// lighter one, so in dark mode roleB becomes the nearer.
enum class Polarity { nearer, lighter };

// Two roles that must stay a number of tones apart, such as a container and the colour drawn
// on top of the surface next to it; roleA is the one kept nearer to the background.
struct ToneDeltaPair {
    ColorRole roleA;
    ColorRole roleB;
    // The least number of tones the farther member must sit beyond the nearer, in the direction
    // away from the background.
    double delta;
    Polarity polarity;
    // When true, a farther tone landing in 50 to 59 moves both members; when false, the farther
    // one jumps out alone.
    bool stayTogether;
};

// One row per role: palette, nominal tones per mode and contrast needs; both members of a pair
// carry the same ToneDeltaPair, and each row picks its own tone from it.
struct RoleSpec {
    ColorRole role;
    Palette palette;
    double lightTone; // a negative tone stands for the palette's key colour
    double darkTone;
    // Non-paired rows with this flag are kept out of tones 50 to 59 by tone().
    bool isBackground;
    Background background;
    // Used only by the on-fixed rows, so their text must also read on the second of the fixed
    // pair.
    Background secondBackground;
    double contrastRatio; // the minimum at the standard contrast level
    std::optional<ToneDeltaPair> pair;
};

// -1 is no real tone, so nominalTone reads it as the tone of the palette's key colour.
constexpr double kKeyTone = -1;

using R = ColorRole;
using P = Palette;

// Container and accent: the accent stays at least 10 tones farther from the background, and each
// moves on its own.
constexpr ToneDeltaPair containerPair(R container, R accent)
{
    return {container, accent, 10, Polarity::nearer, false};
}
// Fixed and fixed-dim: fixed stays at least 10 tones lighter than fixed-dim, and both shift
// together out of 50 to 59.
constexpr ToneDeltaPair fixedPair(R fixed, R fixedDim)
{
    return {fixed, fixedDim, 10, Polarity::lighter, true};
}

// Tones and contrast needs of every role. Accents sit at tone 40 in light and 80 in dark,
// containers at 90 and 30, text on a container at 30 and 90.
const RoleSpec kRoles[] = {
    {R::primaryPaletteKeyColor, P::primary, kKeyTone, kKeyTone, false, kNoBackground, kNoBackground, 0, {}},
    {R::secondaryPaletteKeyColor, P::secondary, kKeyTone, kKeyTone, false, kNoBackground, kNoBackground, 0, {}},
    {R::tertiaryPaletteKeyColor, P::tertiary, kKeyTone, kKeyTone, false, kNoBackground, kNoBackground, 0, {}},
    {R::neutralPaletteKeyColor, P::neutral, kKeyTone, kKeyTone, false, kNoBackground, kNoBackground, 0, {}},
    {R::neutralVariantPaletteKeyColor,
     P::neutralVariant,
     kKeyTone,
     kKeyTone,
     false,
     kNoBackground,
     kNoBackground,
     0,
     {}},
    {R::errorPaletteKeyColor, P::error, kKeyTone, kKeyTone, false, kNoBackground, kNoBackground, 0, {}},
    {R::background, P::neutral, 98, 6, true, kNoBackground, kNoBackground, 0, {}},
    {R::onBackground, P::neutral, 10, 90, false, on(R::background), kNoBackground, 3, {}},
    {R::surface, P::neutral, 98, 6, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceDim, P::neutral, 87, 6, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceBright, P::neutral, 98, 24, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceContainerLowest, P::neutral, 100, 4, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceContainerLow, P::neutral, 96, 10, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceContainer, P::neutral, 94, 12, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceContainerHigh, P::neutral, 92, 17, true, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceContainerHighest, P::neutral, 90, 22, true, kNoBackground, kNoBackground, 0, {}},
    {R::onSurface, P::neutral, 10, 90, false, kHighestSurface, kNoBackground, 7, {}},
    {R::surfaceVariant, P::neutralVariant, 90, 30, true, kNoBackground, kNoBackground, 0, {}},
    {R::onSurfaceVariant, P::neutralVariant, 30, 80, false, kHighestSurface, kNoBackground, 4.5, {}},
    {R::inverseSurface, P::neutral, 20, 90, false, kNoBackground, kNoBackground, 0, {}},
    {R::inverseOnSurface, P::neutral, 95, 20, false, on(R::inverseSurface), kNoBackground, 7, {}},
    {R::outline, P::neutralVariant, 50, 60, false, kHighestSurface, kNoBackground, 3, {}},
    {R::outlineVariant, P::neutralVariant, 80, 30, false, kHighestSurface, kNoBackground, 1, {}},
    {R::shadow, P::neutral, 0, 0, false, kNoBackground, kNoBackground, 0, {}},
    {R::scrim, P::neutral, 0, 0, false, kNoBackground, kNoBackground, 0, {}},
    {R::surfaceTint, P::primary, 40, 80, true, kNoBackground, kNoBackground, 0, {}},
    {R::primary, P::primary, 40, 80, true, kHighestSurface, kNoBackground, 4.5,
     containerPair(R::primaryContainer, R::primary)},
    {R::onPrimary, P::primary, 100, 20, false, on(R::primary), kNoBackground, 7, {}},
    {R::primaryContainer, P::primary, 90, 30, true, kHighestSurface, kNoBackground, 1,
     containerPair(R::primaryContainer, R::primary)},
    {R::onPrimaryContainer, P::primary, 30, 90, false, on(R::primaryContainer), kNoBackground, 4.5, {}},
    {R::inversePrimary, P::primary, 80, 40, false, on(R::inverseSurface), kNoBackground, 4.5, {}},
    {R::secondary, P::secondary, 40, 80, true, kHighestSurface, kNoBackground, 4.5,
     containerPair(R::secondaryContainer, R::secondary)},
    {R::onSecondary, P::secondary, 100, 20, false, on(R::secondary), kNoBackground, 7, {}},
    {R::secondaryContainer, P::secondary, 90, 30, true, kHighestSurface, kNoBackground, 1,
     containerPair(R::secondaryContainer, R::secondary)},
    {R::onSecondaryContainer, P::secondary, 30, 90, false, on(R::secondaryContainer), kNoBackground, 4.5, {}},
    {R::tertiary, P::tertiary, 40, 80, true, kHighestSurface, kNoBackground, 4.5,
     containerPair(R::tertiaryContainer, R::tertiary)},
    {R::onTertiary, P::tertiary, 100, 20, false, on(R::tertiary), kNoBackground, 7, {}},
    {R::tertiaryContainer, P::tertiary, 90, 30, true, kHighestSurface, kNoBackground, 1,
     containerPair(R::tertiaryContainer, R::tertiary)},
    {R::onTertiaryContainer, P::tertiary, 30, 90, false, on(R::tertiaryContainer), kNoBackground, 4.5, {}},
    {R::error, P::error, 40, 80, true, kHighestSurface, kNoBackground, 4.5, containerPair(R::errorContainer, R::error)},
    {R::onError, P::error, 100, 20, false, on(R::error), kNoBackground, 7, {}},
    {R::errorContainer, P::error, 90, 30, true, kHighestSurface, kNoBackground, 1,
     containerPair(R::errorContainer, R::error)},
    {R::onErrorContainer, P::error, 30, 90, false, on(R::errorContainer), kNoBackground, 4.5, {}},
    {R::primaryFixed, P::primary, 90, 90, true, kHighestSurface, kNoBackground, 1,
     fixedPair(R::primaryFixed, R::primaryFixedDim)},
    {R::primaryFixedDim, P::primary, 80, 80, true, kHighestSurface, kNoBackground, 1,
     fixedPair(R::primaryFixed, R::primaryFixedDim)},
    {R::onPrimaryFixed, P::primary, 10, 10, false, on(R::primaryFixedDim), on(R::primaryFixed), 7, {}},
    {R::onPrimaryFixedVariant, P::primary, 30, 30, false, on(R::primaryFixedDim), on(R::primaryFixed), 4.5, {}},
    {R::secondaryFixed, P::secondary, 90, 90, true, kHighestSurface, kNoBackground, 1,
     fixedPair(R::secondaryFixed, R::secondaryFixedDim)},
    {R::secondaryFixedDim, P::secondary, 80, 80, true, kHighestSurface, kNoBackground, 1,
     fixedPair(R::secondaryFixed, R::secondaryFixedDim)},
    {R::onSecondaryFixed, P::secondary, 10, 10, false, on(R::secondaryFixedDim), on(R::secondaryFixed), 7, {}},
    {R::onSecondaryFixedVariant, P::secondary, 30, 30, false, on(R::secondaryFixedDim), on(R::secondaryFixed), 4.5, {}},
    {R::tertiaryFixed, P::tertiary, 90, 90, true, kHighestSurface, kNoBackground, 1,
     fixedPair(R::tertiaryFixed, R::tertiaryFixedDim)},
    {R::tertiaryFixedDim, P::tertiary, 80, 80, true, kHighestSurface, kNoBackground, 1,
     fixedPair(R::tertiaryFixed, R::tertiaryFixedDim)},
    {R::onTertiaryFixed, P::tertiary, 10, 10, false, on(R::tertiaryFixedDim), on(R::tertiaryFixed), 7, {}},
    {R::onTertiaryFixedVariant, P::tertiary, 30, 30, false, on(R::tertiaryFixedDim), on(R::tertiaryFixed), 4.5, {}},
};

// Only the count is checked here; the row order must still follow the enum, as specOf indexes by
// the role's value.
static_assert(std::size(kRoles) == kColorRoleCount, "every role needs its tones and contrast");

const RoleSpec &specOf(ColorRole role)
{
    return kRoles[static_cast<int>(role)];
}

bool tonePrefersLightForeground(double tone)
{
    // Rounds half up before comparing: tone 59.4 prefers a light foreground, while 59.5 rounds to
    // 60 and does not.
    return std::floor(tone + 0.5) < 60.0;
}

// The tone that reaches the ratio against the background, lighter or darker, whichever the
// background suits and can reach.
double foregroundTone(double backgroundTone, double ratio)
{
    // lighterTone and darkerTone return -1 when the ratio cannot be reached that way; such a side
    // falls back to 100 or 0 and its real ratio is measured. Example: background 10, ratio 4.5:
    // lighter is about 55.0, darker is unreachable, so it becomes 0 with a ratio near 1.23; 10
    // prefers light, so 55.0 is returned.
    const double lighter = lighterTone(backgroundTone, ratio);
    const double darker = darkerTone(backgroundTone, ratio);
    const double lighterUnsafe = lighter < 0 ? 100.0 : lighter;
    const double darkerUnsafe = darker < 0 ? 0.0 : darker;
    const double lighterRatio = contrastRatioOfTones(lighterUnsafe, backgroundTone);
    const double darkerRatio = contrastRatioOfTones(darkerUnsafe, backgroundTone);
    if (tonePrefersLightForeground(backgroundTone)) {
        // When neither side reaches the ratio and their ratios differ by under 0.1, a
        // light-preferring background keeps the lighter tone even if it is slightly worse.
        const bool negligibleDifference
            = std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference ? lighterUnsafe
                                                                                            : darkerUnsafe;
    }
    // A dark-preferring background takes the lighter tone only when the darker one falls short and
    // also gives strictly less contrast.
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerUnsafe : lighterUnsafe;
}

// Solves tones on demand with no cache, so a role's whole background chain is recomputed on each
// call; it borrows the palettes, which must outlive it.
class SchemeBuilder {
public:
    SchemeBuilder(const SchemePalettes &palettes, bool dark)
        : m_palettes(palettes)
        , m_dark(dark)
    {
    }

    const TonalPalette &palette(Palette which) const
    {
        switch (which) {
        case Palette::primary:
            return m_palettes.primary;
        case Palette::secondary:
            return m_palettes.secondary;
        case Palette::tertiary:
            return m_palettes.tertiary;
        case Palette::neutral:
            return m_palettes.neutral;
        case Palette::neutralVariant:
            return m_palettes.neutralVariant;
        case Palette::error:
            // error breaks out to the final return, which also answers any value outside the
            // enumeration.
            break;
        }
        return m_palettes.error;
    }

    quint32 argb(ColorRole role) const { return palette(specOf(role).palette).tone(tone(role)); }

private:
    double nominalTone(const RoleSpec &spec) const
    {
        const double tone = m_dark ? spec.darkTone : spec.lightTone;
        // Example: each key-colour role has -1 in both modes, so it takes the tone of its
        // palette's key colour.
        return tone == kKeyTone ? palette(spec.palette).keyColor().tone() : tone;
    }

    double backgroundTone(const Background &background) const
    {
        // The most prominent surface: surfaceBright (nominal 24) in dark mode, surfaceDim (nominal
        // 87) in light mode.
        if (background.kind == Background::highestSurface)
            return tone(m_dark ? ColorRole::surfaceBright : ColorRole::surfaceDim);
        return tone(background.value);
    }

    // Tones 50 to 59 are avoided for surfaces: text on them reaches good contrast neither in
    // light nor in dark.
    double tone(ColorRole role) const
    {
        // Paired roles are settled entirely by pairedTone; the rest start from the nominal tone
        // and move only when contrast against the background falls short.
        const RoleSpec &spec = specOf(role);
        if (spec.pair)
            return pairedTone(spec, *spec.pair);
        double answer = nominalTone(spec);
        if (spec.background.kind == Background::none)
            return answer;
        const double bgTone = backgroundTone(spec.background);
        const double ratio = spec.contrastRatio;
        if (contrastRatioOfTones(bgTone, answer) < ratio)
            answer = foregroundTone(bgTone, ratio);
        if (spec.isBackground && 50 <= answer && answer < 60)
            answer = contrastRatioOfTones(49, bgTone) >= ratio ? 49 : 60;
        if (spec.secondBackground.kind == Background::none)
            return answer;
        return toneAgainstTwoBackgrounds(answer, bgTone, backgroundTone(spec.secondBackground), ratio);
    }

    // Keeps the tone if it clears both backgrounds. If not, it tries a tone above the lighter
    // background and one below the darker one, each -1 when unreachable. If either background
    // prefers light text, the light option wins, or 100. Otherwise a single reachable option is
    // taken; when both or neither are reachable, the dark option is used, or 0.
    double toneAgainstTwoBackgrounds(double answer, double bgTone1, double bgTone2, double ratio) const
    {
        const double upper = std::max(bgTone1, bgTone2);
        const double lower = std::min(bgTone1, bgTone2);
        if (contrastRatioOfTones(upper, answer) >= ratio && contrastRatioOfTones(lower, answer) >= ratio)
            return answer;
        const double lightOption = lighterTone(upper, ratio);
        const double darkOption = darkerTone(lower, ratio);
        if (tonePrefersLightForeground(bgTone1) || tonePrefersLightForeground(bgTone2))
            return lightOption < 0 ? 100 : lightOption;
        if ((lightOption < 0) != (darkOption < 0))
            return lightOption < 0 ? darkOption : lightOption;
        return darkOption < 0 ? 0 : darkOption;
    }

    // Both members of a pair run this and compute the same two tones as long as their rows name
    // the same background; each then returns its own tone, so the pair stays consistent.
    double pairedTone(const RoleSpec &spec, const ToneDeltaPair &pair) const
    {
        const double bgTone = backgroundTone(spec.background);
        // With polarity lighter, roleA is the nearer only in light mode; in dark mode roleB is.
        const bool aIsNearer = pair.polarity == Polarity::nearer || !m_dark;
        const RoleSpec &nearer = specOf(aIsNearer ? pair.roleA : pair.roleB);
        const RoleSpec &farther = specOf(aIsNearer ? pair.roleB : pair.roleA);
        const bool amNearer = spec.role == nearer.role;
        // expansion points away from the background: +1 (lighter) in dark, -1 (darker) in light.
        // Example, light primary pair: container 90 is nearer and primary 40 is farther, so the
        // gap is (40 - 90) * -1 = 50, at least delta 10, and nothing moves.
        const double expansion = m_dark ? 1 : -1;
        const double delta = pair.delta;

        // Each member first meets its own contrast ratio against the background, independently of
        // the other.
        const auto reaching = [&](const RoleSpec &member) {
            const double initial = nominalTone(member);
            return contrastRatioOfTones(bgTone, initial) >= member.contrastRatio
                ? initial
                : foregroundTone(bgTone, member.contrastRatio);
        };
        double nTone = reaching(nearer);
        double fTone = reaching(farther);

        // A short gap pushes the farther tone delta beyond the nearer one; if clamping at 0 or 100
        // stops that, the nearer is pulled back instead. Example, light mode with the nearer at 5:
        // the farther clamps to 0, the gap is only 5, so the nearer moves to 10.
        if ((fTone - nTone) * expansion < delta) {
            fTone = std::clamp(nTone + delta * expansion, 0.0, 100.0);
            if ((fTone - nTone) * expansion < delta)
                nTone = std::clamp(fTone - delta * expansion, 0.0, 100.0);
        }

        // Puts the nearer tone just outside the middle band, at 60 in dark or 49 in light, and the
        // farther at least delta beyond it, keeping it if it is already farther.
        const auto leaveMiddleTones = [&] {
            nTone = expansion > 0 ? 60 : 49;
            fTone = expansion > 0 ? std::max(fTone, nTone + delta * expansion)
                                  : std::min(fTone, nTone + delta * expansion);
        };
        // A nearer tone in 50 to 59 always moves both; a farther one there moves both only for
        // stayTogether pairs, or else jumps alone to 60 or 49.
        if (50 <= nTone && nTone < 60) {
            leaveMiddleTones();
        } else if (50 <= fTone && fTone < 60) {
            if (pair.stayTogether)
                leaveMiddleTones();
            else
                fTone = expansion > 0 ? 60 : 49;
        }
        return amNearer ? nTone : fTone;
    }

    const SchemePalettes &m_palettes;
    bool m_dark;
};

} // namespace

QString colorRoleName(ColorRole role)
{
    // Built from the same role list as the enumeration, so indexing by the role's value gives its
    // own name.
    static const char *const kNames[] = {
#define MIRVO_ROLE_NAME(name) #name,
        MIRVO_COLOR_ROLES(MIRVO_ROLE_NAME)
#undef MIRVO_ROLE_NAME
    };
    return QString::fromLatin1(kNames[static_cast<int>(role)]);
}

SchemePalettes SchemePalettes::tonalSpot(quint32 seedArgb)
{
    // Only the seed's hue is used; each palette has its own fixed chroma, and error always uses
    // hue 25, whatever the seed.
    const double hue = Hct::fromArgb(seedArgb).hue();
    // Wraps past 360: a seed hue of 330 gives a tertiary hue of 30.
    const double tertiaryHue = std::fmod(hue + 60.0, 360.0);
    return {TonalPalette(hue, 36.0), TonalPalette(hue, 16.0), TonalPalette(tertiaryHue, 24.0),
            TonalPalette(hue, 6.0),  TonalPalette(hue, 8.0),  TonalPalette(25.0, 84.0)};
}

ColorScheme ColorScheme::fromSeed(quint32 seedArgb, bool dark)
{
    const SchemePalettes palettes = SchemePalettes::tonalSpot(seedArgb);
    // Borrows palettes, a local that outlives the builder; each role is then solved from scratch.
    const SchemeBuilder builder(palettes, dark);
    ColorScheme scheme;
    scheme.m_dark = dark;
    for (int i = 0; i < kColorRoleCount; ++i)
        scheme.m_argb[i] = builder.argb(static_cast<ColorRole>(i));
    return scheme;
}

ColorScheme ColorScheme::mixed(const ColorScheme &from, const ColorScheme &to, double t)
{
    // Blends one 8-bit channel at the given shift and rounds to nearest, alpha included. Example:
    // 0x00 to 0xff at t 0.5 gives 127.5, which rounds to 128.
    const auto channel = [t](quint32 a, quint32 b, int shift) {
        const double start = (a >> shift) & 0xff;
        const double end = (b >> shift) & 0xff;
        return quint32(std::lround(start + (end - start) * t)) << shift;
    };
    ColorScheme scheme;
    // Flips at the midpoint: at t 0.5 the blend already reports the target scheme's mode.
    scheme.m_dark = t < 0.5 ? from.m_dark : to.m_dark;
    for (int i = 0; i < kColorRoleCount; ++i) {
        const quint32 a = from.m_argb[i];
        const quint32 b = to.m_argb[i];
        scheme.m_argb[i] = channel(a, b, 24) | channel(a, b, 16) | channel(a, b, 8) | channel(a, b, 0);
    }
    return scheme;
}

} // namespace mirvo
