/*
 * Builds a palette from one hue and one chroma. The constructor finds the key colour once, by a
 * binary search over whole tones, and stores it. Each later tone is solved afresh from the stored
 * hue and chroma, so a tone whose colour cannot hold that chroma in sRGB gets less of it.
 */
#include "tonal_palette.h"

#include <cmath>
#include <map>

namespace mirvo {
namespace {

// Binary search over whole tones, from both ends towards 50, for the tone nearest to 50 whose
// largest reachable chroma still covers the request.
Hct findKeyColor(double hue, double requestedChroma)
{
    constexpr int kPivotTone = 50;
    constexpr double kEpsilon = 0.01;
    // Each probe reads a tone and its upper neighbour, and the search comes back to the same
    // tones, so each whole tone is solved at most once.
    std::map<int, double> maxChromaCache;
    const auto maxChroma = [&](int tone) {
        const auto cached = maxChromaCache.find(tone);
        if (cached != maxChromaCache.end())
            return cached->second;
        // Asking for chroma 200 lets Hct::from cut it down to what fits at this tone, so the
        // chroma it returns serves as that tone's ceiling.
        const double chroma = Hct::from(hue, 200.0, tone).chroma();
        maxChromaCache.emplace(tone, chroma);
        return chroma;
    };

    int lowerTone = 0;
    int upperTone = 100;
    while (lowerTone < upperTone) {
        const int midTone = (lowerTone + upperTone) / 2;
        // A rising ceiling from midTone to midTone + 1 places midTone below the peak, so tones
        // with enough chroma lie above it.
        const bool isAscending = maxChroma(midTone) < maxChroma(midTone + 1);
        const bool sufficientChroma = maxChroma(midTone) >= requestedChroma - kEpsilon;
        if (sufficientChroma) {
            // With enough chroma at midTone, the end farther from 50 moves to midTone. From 0 and
            // 100 the distances tie, so lowerTone becomes 50; then 50 is nearer, so upperTone
            // becomes 75.
            if (std::abs(lowerTone - kPivotTone) < std::abs(upperTone - kPivotTone)) {
                upperTone = midTone;
            } else {
                // When upperTone is lowerTone + 1, midTone equals lowerTone, and moving lowerTone
                // would not shrink the range.
                if (lowerTone == midTone)
                    return Hct::from(hue, requestedChroma, lowerTone);
                lowerTone = midTone;
            }
        } else if (isAscending) {
            lowerTone = midTone + 1;
        } else {
            upperTone = midTone;
        }
    }
    return Hct::from(hue, requestedChroma, lowerTone);
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
    , m_keyColor(findKeyColor(hue, chroma))
{
}

quint32 TonalPalette::tone(double tone) const
{
    return solveHctToArgb(m_hue, m_chroma, tone);
}

} // namespace mirvo
