#pragma once

#include "hct.h"

namespace mirvo {

// All tones of one hue at one chroma. A tone whose colour cannot reach the chroma in sRGB
// gets the most chroma that fits.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    // The colour nearest to tone 50 that still reaches the palette's chroma: the palette's
    // most characteristic colour.
    const Hct &keyColor() const { return m_keyColor; }
    quint32 tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
    Hct m_keyColor;
};

} // namespace mirvo
