#pragma once

#include <QtGlobal>

namespace mirvo {

// A colour in the hue-chroma-tone space: hue and chroma of the CAM16 appearance model under
// standard viewing conditions (an average surround, a mid-grey background), tone being CIE L*.
// Tone alone decides contrast, so two colours ten tones apart keep their contrast whatever
// their hues; that is what lets a whole scheme grow from one seed.
class Hct {
public:
    static Hct fromArgb(quint32 argb);
    // The sRGB colour nearest to the request: tone is kept exactly (as far as 8-bit channels
    // allow), hue as closely as possible, and chroma is reduced until the colour fits sRGB.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    quint32 argb() const { return m_argb; }

private:
    explicit Hct(quint32 argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    quint32 m_argb = 0xff000000;
};

// The sRGB colour (opaque ARGB) for the request; see Hct::from.
quint32 solveHctToArgb(double hue, double chroma, double tone);

double yFromLstar(double lstar);
double lstarFromY(double y);

// WCAG contrast ratio of two tones (1 to 21).
double contrastRatioOfTones(double toneA, double toneB);
// The lightest or darkest tone that reaches the ratio against the given tone, or -1 if none does.
double lighterTone(double tone, double ratio);
double darkerTone(double tone, double ratio);

} // namespace mirvo
