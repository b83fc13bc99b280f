/*
 * Converts between 32-bit ARGB and hue, chroma and tone, and measures contrast between tones. Hue
 * and chroma come from CAM16 under one fixed set of viewing conditions, built on first use and
 * shared by every conversion; tone is CIE L* from relative luminance. solveHctToArgb goes back by
 * first running a short Newton search on CAM16 lightness for the exact colour. If that colour lies
 * outside sRGB, it bisects the RGB cube's slice at the target luminance for the point with the
 * wanted hue, which keeps tone and hue and gives up chroma. lighterTone and darkerTone invert the
 * contrast ratio.
 */
#include "hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace mirvo {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

// sRGB (linear, 0..100) to CIE XYZ under D65.
constexpr Mat3 kXyzFromLinrgb = {{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
// Y is scaled to 100, matching the 0..100 linear range used throughout; it gives white's cone
// response and the background ratio n.
constexpr Vec3 kWhitePointD65 = {95.047, 100.0, 108.883};
// CAM16's cone response space.
constexpr Mat3 kConeFromXyz = {{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};

// Row-major matrix times column vector.
Vec3 multiply(const Mat3 &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Mat3 multiply(const Mat3 &a, const Mat3 &b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

// Adjugate over determinant; it is called once, to invert the folded viewing-conditions matrix.
Mat3 inverse(const Mat3 &m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

double signum(double x)
{
    // Zero maps to zero, so a zero response stays zero through both adaptation functions.
    return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
}
// Half-way values round up, as the reference values were computed that way.
int roundHalfUp(double x)
{
    // Example: 126.5 becomes 127 and -1.5 becomes -1.
    return static_cast<int>(std::floor(x + 0.5));
}
double sanitizeDegrees(double degrees)
{
    // fmod keeps the input's sign, so negatives are lifted once: -30 becomes 330 and 720 becomes
    // 0.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}
double sanitizeRadians(double angle)
{
    // Adding 8π first keeps the fmod argument positive for angles above -8π, so the result lies in
    // [0, 2π).
    return std::fmod(angle + kPi * 8, kPi * 2);
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // The L* curve: a cube root above e, and below it a straight segment that joins it
    // continuously.
    return t > e ? std::pow(t, 1.0 / 3.0) : (kappa * t + 16) / 116;
}

double labInvf(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    // Inverse of labF, with the threshold applied to the cubed value.
    return ft3 > e ? ft3 : (116 * ft - 16) / kappa;
}

// A gamma-encoded channel on 0..1 to linear light on 0..100.
double linearFromEncoded(double normalized)
{
    // The sRGB transfer curve: linear near black, a 2.4 power above.
    return normalized <= 0.040449936 ? normalized / 12.92 * 100.0 : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double linearized(int component)
{
    return linearFromEncoded(component / 255.0);
}

// Linear light on 0..100 to a gamma-encoded channel on 0..255, unrounded.
double trueDelinearized(double linear)
{
    // Example: 18.42, the luminance of L* 50, encodes to about 118.9, which delinearized rounds to
    // 119.
    const double normalized = linear / 100.0;
    const double encoded
        = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int delinearized(double linear)
{
    // Rounds half up and clamps, so slightly negative or over-100 linear values still give valid
    // bytes.
    return std::clamp(roundHalfUp(trueDelinearized(linear)), 0, 255);
}

quint32 argbFromRgb(int r, int g, int b)
{
    return 0xff000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

quint32 argbFromLinrgb(const Vec3 &linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 linrgbFromArgb(quint32 argb)
{
    return {linearized((argb >> 16) & 0xff), linearized((argb >> 8) & 0xff), linearized(argb & 0xff)};
}

quint32 argbFromLstar(double lstar)
{
    // A neutral grey of that lightness: L* 50 gives Y about 18.42 and the grey (119, 119, 119).
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// CAM16 viewing conditions: D65 white, 200/pi lux adapting field on a mid-grey (L* 50)
// background, average surround, no discounting of the illuminant.
struct ViewingConditions {
    // Every field is set once in the constructor; the shared instance from viewingConditions()
    // serves each CAM16 step in both directions.
    double n, aw, nbb, ncb, c, nc, fl, z;
    Vec3 rgbD;
    // Linear sRGB straight to the adapted, luminance-scaled cone responses, and back.
    Mat3 scaledDiscountFromLinrgb, linrgbFromScaledDiscount;

    ViewingConditions()
    {
        // Lux value times the background's relative luminance (L* 50, Y about 18.42), over 100.
        const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
        const double backgroundLstar = 50.0;
        const double surround = 2.0;
        const Vec3 white = multiply(kConeFromXyz, kWhitePointD65);
        // With surround 2, f is exactly 1.0, so c takes the upper lerp at its end, 0.69, and nc is
        // 1.0.
        const double f = 0.8 + surround / 10.0;
        c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        // The degree of adaptation d is kept in 0..1; rgbD then scales each cone channel toward
        // white by that degree.
        d = std::clamp(d, 0.0, 1.0);
        nc = f;
        for (int i = 0; i < 3; ++i)
            rgbD[i] = d * (100.0 / white[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
        n = yFromLstar(backgroundLstar) / kWhitePointD65[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        Vec3 rgbA{};
        for (int i = 0; i < 3; ++i) {
            const double factor = std::pow(fl * rgbD[i] * white[i] / 100.0, 0.42);
            rgbA[i] = 400.0 * factor / (factor + 27.13);
        }
        // Achromatic response of white, the reference that lightness J is measured against.
        aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;

        // Folds the XYZ matrix, the cone matrix and the per-channel discount into one matrix, so
        // linear RGB reaches scaled cone responses in a single multiply; findResultByJ uses its
        // inverse.
        scaledDiscountFromLinrgb = multiply(kConeFromXyz, kXyzFromLinrgb);
        for (int i = 0; i < 3; ++i)
            for (double &value : scaledDiscountFromLinrgb[i])
                value *= fl * rgbD[i] / 100.0;
        linrgbFromScaledDiscount = inverse(scaledDiscountFromLinrgb);
    }
};

const ViewingConditions &viewingConditions()
{
    // Built on the first call, with initialisation the language makes thread-safe, then reused.
    static const ViewingConditions conditions;
    return conditions;
}

struct Cam16 {
    double hue;
    double chroma;
};

Cam16 cam16FromArgb(quint32 argb)
{
    const ViewingConditions &vc = viewingConditions();
    const Vec3 cone = multiply(kConeFromXyz, multiply(kXyzFromLinrgb, linrgbFromArgb(argb)));
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        // Adaptation keeps the sign, because cone responses of saturated colours can be negative.
        adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
    }
    const auto [rA, gA, bA] = adapted;
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
    // a and b are the red-green and yellow-blue opponent axes; their angle is the hue in degrees.
    const double degrees = std::atan2(b, a) * 180.0 / kPi;
    const double hue = degrees < 0 ? degrees + 360.0 : degrees >= 360 ? degrees - 360.0 : degrees;
    const double ac = p2 * vc.nbb;
    // J is needed only to scale chroma below; it is not returned.
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    return {hue, alpha * std::sqrt(j / 100.0)};
}

double lstarFromArgb(quint32 argb)
{
    // Tone is L* of Y, the second row of the XYZ matrix.
    return lstarFromY(multiply(kXyzFromLinrgb, linrgbFromArgb(argb))[1]);
}

// --- Solving hue, chroma and tone back to sRGB ------------------------------------------------

constexpr Vec3 kYFromLinrgb = {0.2126, 0.7152, 0.0722};

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    // Sign-preserving compression of a scaled cone response; inverseChromaticAdaptation undoes it.
    return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted)
{
    const double adaptedAbs = std::abs(adapted);
    // A negative base, from magnitudes above 400, clamps to 0 rather than giving a NaN power.
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

double hueOf(const Vec3 &linrgb)
{
    // Same opponent axes as cam16FromArgb, but the hue stays in radians in (-π, π], for comparison
    // with the target hue.
    const Vec3 scaled = multiply(viewingConditions().scaledDiscountFromLinrgb, linrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

bool areInCyclicOrder(double a, double b, double c)
{
    // True when, turning from a in the positive direction, b comes before c. Example: a 5.5, b
    // 0.2, c 1.0: b - a wraps to about 0.98 and c - a to about 1.78, so true.
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

Vec3 setCoordinate(const Vec3 &source, double coordinate, const Vec3 &target, int axis)
{
    // Fraction along source to target at which the given axis reaches coordinate; callers skip
    // axes whose ends are equal, where this would divide by zero.
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

bool isBounded(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// The n-th of the 12 points where the plane of constant luminance y crosses an edge of the
// RGB cube, or a negative point when that edge is not crossed.
Vec3 nthVertex(double y, int n)
{
    // n / 4 picks the solved channel (red for 0 to 3, green for 4 to 7, blue for 8 to 11); n % 4
    // sets the other two to 0 or 100. Example, y 50 and n 4: red and blue are 0 and green is 50 /
    // 0.7152, about 69.9, a valid vertex. An edge that is not crossed gives (-1, -1, -1), and
    // callers test only the first channel.
    const auto [kR, kG, kB] = kYFromLinrgb;
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    Vec3 point{};
    if (n < 4) {
        point = {(y - coordA * kG - coordB * kB) / kR, coordA, coordB};
        return isBounded(point[0]) ? point : Vec3{-1, -1, -1};
    }
    if (n < 8) {
        point = {coordB, (y - coordB * kR - coordA * kB) / kG, coordA};
        return isBounded(point[1]) ? point : Vec3{-1, -1, -1};
    }
    point = {coordA, coordB, (y - coordA * kR - coordB * kG) / kB};
    return isBounded(point[2]) ? point : Vec3{-1, -1, -1};
}

// The edge of the constant-luminance polygon on which the target hue lies.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    // If no vertex is valid, both ends stay (-1, -1, -1).
    Vec3 left{-1, -1, -1};
    Vec3 right = left;
    double leftHue = 0;
    double rightHue = 0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        // The second valid vertex is always taken; later ones only when they fall inside the
        // current arc, which then shrinks to the side that holds the target hue.
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// Linear values at which a gamma-encoded channel rounds to the next 8-bit step.
double criticalPlane(int index)
{
    // Example: index 127 encodes to 0.5, about 21.40 in linear light.
    return linearFromEncoded((index + 0.5) / 255.0);
}

// On the polygon's edge, narrows the target hue down to the 8-bit resolution of each channel.
Vec3 bisectToLimit(double y, double targetHue)
{
    // hueOf gives (-π, π] while the target is in [0, 2π); areInCyclicOrder compares them modulo
    // 2π.
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lPlane = 0;
        int rPlane = 0;
        if (left[axis] < right[axis]) {
            // Each end's plane index is rounded outward, by which end is lower, so the bracket
            // spans the segment.
            lPlane = static_cast<int>(std::floor(trueDelinearized(left[axis]) - 0.5));
            rPlane = static_cast<int>(std::ceil(trueDelinearized(right[axis]) - 0.5));
        } else {
            lPlane = static_cast<int>(std::ceil(trueDelinearized(left[axis]) - 0.5));
            rPlane = static_cast<int>(std::floor(trueDelinearized(right[axis]) - 0.5));
        }
        // Each step halves the plane range, and 8 steps suffice for 255 planes per channel.
        for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlane(mPlane), right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

// Newton's method on CAM16 lightness J for the exact hue and chroma; 0 when the colour falls
// outside sRGB, in which case the caller settles for the gamut's edge.
quint32 findResultByJ(double hueRadians, double chroma, double y)
{
    // Zero can serve as failure because argbFromLinrgb always returns an opaque, hence non-zero,
    // colour.
    const ViewingConditions &vc = viewingConditions();
    // Starting guess from luminance: y 18.42 gives j about 47.2.
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        // Turns J back into the achromatic response and p2, reversing the steps in cam16FromArgb.
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // Recovers the adapted cone responses from p2, a and b, undoing the combinations in
        // cam16FromArgb.
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 linrgb = multiply(
            vc.linrgbFromScaledDiscount,
            Vec3{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA), inverseChromaticAdaptation(bA)});
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return 0;
        const double fnj = kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return 0;
        // Accepted within 0.002 of the target luminance, or on the fifth round, if no channel
        // exceeds 100 beyond a small tolerance.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return argbFromLinrgb(linrgb);
        }
        // Newton step that treats luminance as proportional to j squared, whose slope is 2 * fnj /
        // j.
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return 0;
}

} // namespace

double yFromLstar(double lstar)
{
    // L* 100 gives Y 100 and L* 0 gives 0.
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}
double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

quint32 solveHctToArgb(double hue, double chroma, double tone)
{
    // With almost no chroma, or a tone at either end, the result is a grey of that tone, whatever
    // the hue.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return argbFromLstar(tone);
    const double hueRadians = sanitizeDegrees(hue) / 180.0 * kPi;
    const double y = yFromLstar(tone);
    // The exact colour if it lies in sRGB; otherwise the gamut-edge colour with that luminance and
    // hue.
    if (const quint32 exact = findResultByJ(hueRadians, chroma, y))
        return exact;
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

Hct::Hct(quint32 argb)
    : m_argb(argb)
{
    // m_argb keeps any alpha passed in, while hue, chroma and tone read only the colour channels.
    const Cam16 cam = cam16FromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::fromArgb(quint32 argb)
{
    // Forces full opacity.
    return Hct(argb | 0xff000000u);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    // Hue and chroma are measured back from the solved colour, so they can differ from those asked
    // for when the colour was clipped to the gamut.
    return Hct(solveHctToArgb(hue, chroma, tone));
}

namespace {
double ratioOfYs(double y1, double y2)
{
    // Order does not matter, and the +5 keeps black finite: equal luminances give 1, and white
    // against black gives 105 / 5 = 21.
    const double lighter = std::max(y1, y2);
    const double darker = std::min(y1, y2);
    return (lighter + 5.0) / (darker + 5.0);
}
} // namespace

double contrastRatioOfTones(double toneA, double toneB)
{
    // Tones outside 0..100 are measured at the nearest end.
    return ratioOfYs(yFromLstar(std::clamp(toneA, 0.0, 100.0)), yFromLstar(std::clamp(toneB, 0.0, 100.0)));
}

// Both searches aim 0.4 past the exact answer so that rounding to 8-bit channels cannot
// drop the result below the ratio.
double lighterTone(double tone, double ratio)
{
    // Example: tone 10 at ratio 4.5 needs Y about 22.57, L* about 54.6, returned as about 55.0.
    // The result is -1 when the tone is out of range, the ratio falls short by more than 0.04, or
    // the answer leaves 0..100.
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > 0.04)
        return -1.0;
    const double result = lstarFromY(lightY) + 0.4;
    return result < 0 || result > 100 ? -1.0 : result;
}

double darkerTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = yFromLstar(tone);
    // Example: tone 90 at ratio 4.5 needs Y about 13.07, L* about 42.9, returned as about 42.5.
    // From tone 10 the needed Y is negative, the result lands below 0 and -1 is returned.
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > 0.04)
        return -1.0;
    const double result = lstarFromY(darkY) - 0.4;
    return result < 0 || result > 100 ? -1.0 : result;
}

} // namespace mirvo
