/*
 * Converts single colours between models with short formulas that are chained rather than written
 * out per pair. The L*a*b* path decodes sRGB, applies a D50 matrix, clamps and bends the result
 * with a cube-root curve; the way back undoes those steps in reverse order. The L*u*v* path takes
 * linear RGB through the D65 matrices instead. HSV and HSL share one hue formula. Each pair of
 * directions must keep the same constants and white, or a round trip no longer closes.
 */
#include "ovlib/color/ColorConversions.h"

#include <numbers>

namespace {

// Row by row, for X, Y and Z. The middle row sums to 1, so RGB white has a luminance of 1; the
// same holds for the D50 matrix below.
constexpr Matrix3x3 kRgbToXyzD65{0.412453, 0.35758,  0.180423, 0.212671, 0.71516,
                                 0.072169, 0.019334, 0.119193, 0.950227};
constexpr Matrix3x3 kXyzToRgbD65{3.240479, -1.53715, -0.498535, -0.969256, 1.875991,
                                 0.041556, 0.055648, -0.204043, 1.057311};
constexpr Matrix3x3 kRgbToXyzD50{0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                                 0.0606169, 0.0139322, 0.0971045, 0.7141733};
constexpr Matrix3x3 kXyzToRgbD50{3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                                 0.033454,  0.0719453,  -0.2289914, 1.4052427};

// The u' and v' of the white X = Y = Z = 1: 4X and 9Y over X + 15Y + 3Z, which is 19.
constexpr double kWhiteU = 4.0 / 19;
constexpr double kWhiteV = 9.0 / 19;

/// Below this luminance lightness is linear, with this slope.
template <typename T>
constexpr T kDarkLimit = T(0.008856);
// Chosen with the limit so that the two parts of the curve meet: at 0.008856 both (903.3 * t + 16)
// / 116 and the cube root give about 0.2069.
template <typename T>
constexpr T kDarkSlope = T(903.3);

/// Channels closer together than this have no hue.
template <typename T>
constexpr T kNeutral = T(1e-7);

// The colour is taken by value, so the transform works in place on a copy and the caller's colour
// stays as it was.
template <typename T>
ColorTripleOf<T> Each(ColorTripleOf<T> color, T (*function)(T))
{
    std::ranges::transform(color, color.begin(), function);
    return color;
}

template <typename T>
ColorTripleOf<T> Clamped(const ColorTripleOf<T>& color)
{
    return Each(color, ClampToUnit<T>);
}

// Scaled so that L* is 116 times the result less 16 on both branches: 1 gives 100, and 0 gives 16
// / 116 and so L* 0.
template <typename T>
T LabCurve(T t)
{
    return t > kDarkLimit<T> ? std::cbrt(t) : (kDarkSlope<T> * t + 16) / 116;
}

// Tests the cube against the limit LabCurve uses on its input, so a value goes back through the
// branch it came from. For example, 0.5 gives 0.125, and 16 / 116 gives 0 through the linear part.
template <typename T>
T InverseLabCurve(T f)
{
    return f * f * f > kDarkLimit<T> ? f * f * f : (116 * f - 16) / kDarkSlope<T>;
}

// The highest channel picks a third of the circle and the difference of the other two the place
// within it. Near red that difference can be negative and wraps: (1, 0, 0.5) gives -0.5 / 6, so
// about 0.917. At a tie the formulas agree; yellow (1, 1, 0) is 1/6 by either. The early return
// also keeps the division from a zero chroma.
template <typename T>
T HueOf(T r, T g, T b)
{
    const auto [low, high] = std::minmax({r, g, b});
    const T chroma = high - low;
    if (chroma < kNeutral<T>)
        return 0;
    const T hue = (r == high ? (g - b) / chroma : g == high ? (b - r) / chroma + 2 : (r - g) / chroma + 4) / 6;
    return hue < 0 ? hue + 1 : hue;
}

} // namespace

// Negative input takes the linear branch, so the power does not see a negative base. The result is
// not clamped here.
template <std::floating_point T>
T DecodeSrgb(T encoded)
{
    return encoded <= T(0.04045) ? encoded / T(12.92) : std::pow((encoded + T(0.055)) / T(1.055), T(2.4));
}

// Clamping comes after the curve: negative light goes through the linear part and ends at 0, and
// light above 1 ends at 1.
template <std::floating_point T>
T EncodeSrgb(T linear)
{
    return ClampToUnit(linear < T(0.0031308) ? linear * T(12.92)
                                             : T(1.055) * std::pow(linear, T(1) / T(2.4)) - T(0.055));
}

template <std::floating_point T>
ColorTripleOf<T> ConvertRGBToXYZ(const ColorTripleOf<T>& rgb)
{
    return Clamped(Matrix3x3Times(kRgbToXyzD65, rgb));
}

template <std::floating_point T>
ColorTripleOf<T> ConvertXYZToRGB(const ColorTripleOf<T>& xyz)
{
    return Clamped(Matrix3x3Times(kXyzToRgbD65, xyz));
}

ColorTriple ConvertRGBToLuv(const ColorTriple& rgb)
{
    return ConvertXYZToLuv(ConvertRGBToXYZ(rgb));
}

ColorTriple ConvertLuvToRGB(const ColorTriple& luv)
{
    return ConvertXYZToRGB(ConvertLuvToXYZ(luv));
}

// The curve has to be undone first, because the matrix only holds for linear light.
template <std::floating_point T>
ColorTripleOf<T> ConvertEncodedRGBToXYZ(const ColorTripleOf<T>& rgb, const Matrix3x3& toXyz)
{
    return Clamped(Matrix3x3Times(toXyz, Each(rgb, DecodeSrgb<T>)));
}

// The product can leave 0..1 for colours outside the RGB gamut; EncodeSrgb brings each channel
// back, so no separate clamp is needed.
template <std::floating_point T>
ColorTripleOf<T> ConvertXYZToEncodedRGB(const ColorTripleOf<T>& xyz, const Matrix3x3& toRgb)
{
    return Each(Matrix3x3Times(toRgb, xyz), EncodeSrgb<T>);
}

// Measures against a white of 1, 1, 1 and not the D50 matrix's own row sums, so RGB white gets an
// a* near -6 and a b* near 12. ConvertLabToRGB has to pass the same white.
template <std::floating_point T>
ColorTripleOf<T> ConvertRGBToLab(const ColorTripleOf<T>& rgb)
{
    return ConvertXYZToLab(ConvertEncodedRGBToXYZ(rgb, kRgbToXyzD50), {1, 1, 1});
}

template <std::floating_point T>
ColorTripleOf<T> ConvertLabToRGB(const ColorTripleOf<T>& lab)
{
    return ConvertXYZToEncodedRGB(ConvertLabToXYZ(lab, {1, 1, 1}), kXyzToRgbD50);
}

// No component of `white` may be zero. Equal ratios to the white give a* = b* = 0; only L* is
// clamped, a* and b* keep what the curve gives.
template <std::floating_point T>
ColorTripleOf<T> ConvertXYZToLab(const ColorTripleOf<T>& xyz, const ColorTripleOf<T>& white)
{
    const auto [x, y, z] = Each<T>({xyz[0] / white[0], xyz[1] / white[1], xyz[2] / white[2]}, LabCurve<T>);
    return {std::clamp<T>(116 * y - 16, 0, 100), 500 * (x - y), 200 * (y - z)};
}

// Solves the forward formulas: L* alone gives the curve value of Y, and a* / 500 and b* / 200 are
// the offsets of X and Z from it.
template <std::floating_point T>
ColorTripleOf<T> ConvertLabToXYZ(const ColorTripleOf<T>& lab, const ColorTripleOf<T>& white)
{
    const T f = (lab[0] + 16) / 116;
    const auto [x, y, z] = Each<T>({f + lab[1] / 500, f, f - lab[2] / 200}, InverseLabCurve<T>);
    return Clamped<T>({x * white[0], y * white[1], z * white[2]});
}

ColorTriple ConvertXYZToLuv(const ColorTriple& xyz)
{
    const auto [x, y, z] = xyz;
    const double sum = x + 15 * y + 3 * z;
    // Black has no chromaticity, and the divisions below would be by zero.
    if (sum == 0)
        return {};
    const double lightness = 116 * LabCurve(y) - 16;
    return {lightness, 13 * lightness * (4 * x / sum - kWhiteU), 13 * lightness * (9 * y / sum - kWhiteV)};
}

ColorTriple ConvertLuvToXYZ(const ColorTriple& luv)
{
    const auto [lightness, u, v] = luv;
    if (lightness == 0)
        return {};
    const double y = ClampToUnit(InverseLabCurve((lightness + 16) / 116));
    // With S = x + 15y + 3z, the fraction here is 4 / u', or S / x, so `a` is (5y + z) / x; `d` is
    // S / 3 - 5y, or x / 3 + z. Solving the two gives x and then z. White, with L* 100 and u = v =
    // 0, gives y = 1, a = 6 and d = 4/3, hence x = 1 and z = 6 - 5 = 1.
    const double a = (52 * lightness / (u + 13 * lightness * kWhiteU) - 1) / 3;
    const double d = y * (39 * lightness / (v + 13 * lightness * kWhiteV) - 5);
    const double x = ClampToUnit((d + 5 * y) / (a + 1.0 / 3));
    return {x, y, ClampToUnit(x * a - 5 * y)};
}

// The arctangent runs from -pi to pi, so the modulo moves negative angles up by a full turn: a* 0
// and b* -1 give 3/2 pi.
ColorTriple ConvertLabToLCh(const ColorTriple& lab)
{
    return {lab[0], std::hypot(lab[1], lab[2]), Positive_Mod(std::atan2(lab[2], lab[1]), 2 * std::numbers::pi)};
}

ColorTriple ConvertLChToLab(const ColorTriple& lch)
{
    return {lch[0], lch[1] * std::cos(lch[2]), lch[1] * std::sin(lch[2])};
}

template <std::floating_point T>
ColorTripleOf<T> ConvertRGBToHSV(const ColorTripleOf<T>& rgb)
{
    const auto [r, g, b] = Clamped(rgb);
    return ConvertRGBToHSVComponents(r, g, b);
}

// Near black the saturation is set to 0 instead of dividing by a vanishing maximum.
template <std::floating_point T>
ColorTripleOf<T> ConvertRGBToHSVComponents(T r, T g, T b)
{
    const auto [low, high] = std::minmax({r, g, b});
    return {HueOf(r, g, b), high > kNeutral<T> ? (high - low) / high : 0, high};
}

template <std::floating_point T>
ColorTripleOf<T> ConvertHSVToRGB(const ColorTripleOf<T>& hsv, const ColorTripleOf<T>& outOfRange)
{
    const auto [hue, s, v] = hsv;
    // Hue 1 is the same red as hue 0; without this it would land in sector 6 and give
    // `outOfRange`.
    const T sixths = hue == 1 ? 0 : 6 * hue;
    const int sector = SaturateToInt(sixths);
    const T f = sixths - T(sector);
    // `p` is the lowest channel, `q` falls and `t` rises across the sector. Hue 0.5 with s = v = 1
    // is sector 3 with f = 0, so (p, q, v) is (0, 1, 1), cyan.
    const T p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const ColorTripleOf<T> sectors[] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return sector >= 0 && sector < 6 ? sectors[sector] : outOfRange;
}

template <std::floating_point T>
ColorTripleOf<T> ConvertRGBToHSL(const ColorTripleOf<T>& rgb)
{
    const auto [low, high] = std::ranges::minmax(rgb);
    const T lightness = ClampToUnit((high + low) / 2);
    if (high - low < kNeutral<T>)
        return {0, 0, lightness};
    // The divisor is the widest spread possible at this lightness: (0.8, 0.4, 0.4) has lightness
    // 0.6 and saturation 0.4 / 0.8 = 0.5.
    return Clamped<T>(
        {HueOf(rgb[0], rgb[1], rgb[2]), (high - low) / (lightness < T(0.5) ? high + low : 2 - high - low), lightness});
}

template <std::floating_point T>
ColorTripleOf<T> ConvertHSLToRGB(const ColorTripleOf<T>& hsl)
{
    const auto [hue, s, l] = hsl;
    if (s < kNeutral<T>)
        return {l, l, l};
    // `q` and `p` are the highest and lowest channel. Lightness 0.6 and saturation 0.5 give back
    // 0.8 and 0.4.
    const T q = l < T(0.5) ? l * (1 + s) : l + s - l * s;
    const T p = 2 * l - q;
    const T third = T(1) / 3;
    return Clamped<T>({HueToRGB(p, q, hue + third), HueToRGB(p, q, hue), HueToRGB(p, q, hue - third)});
}

// Rises from `p` to `q` in the first sixth, stays until the half, falls until two thirds and then
// rests at `p`. The hue is wrapped by one turn at most, which is enough for a hue in 0..1 moved by
// a third.
template <std::floating_point T>
T HueToRGB(T p, T q, T t)
{
    t += t < 0 ? 1 : t > 1 ? -1 : 0;
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    return 3 * t < 2 ? p + (q - p) * (T(2) / 3 - t) * 6 : p;
}

// The float and the double forms, from the one set of formulas above.
#define INSTANTIATE_COLOR_CONVERSIONS(T)                                                                               \
    template T DecodeSrgb(T);                                                                                          \
    template T EncodeSrgb(T);                                                                                          \
    template ColorTripleOf<T> ConvertRGBToXYZ(const ColorTripleOf<T>&);                                                \
    template ColorTripleOf<T> ConvertXYZToRGB(const ColorTripleOf<T>&);                                                \
    template ColorTripleOf<T> ConvertEncodedRGBToXYZ(const ColorTripleOf<T>&, const Matrix3x3&);                       \
    template ColorTripleOf<T> ConvertXYZToEncodedRGB(const ColorTripleOf<T>&, const Matrix3x3&);                       \
    template ColorTripleOf<T> ConvertRGBToLab(const ColorTripleOf<T>&);                                                \
    template ColorTripleOf<T> ConvertLabToRGB(const ColorTripleOf<T>&);                                                \
    template ColorTripleOf<T> ConvertXYZToLab(const ColorTripleOf<T>&, const ColorTripleOf<T>&);                       \
    template ColorTripleOf<T> ConvertLabToXYZ(const ColorTripleOf<T>&, const ColorTripleOf<T>&);                       \
    template ColorTripleOf<T> ConvertRGBToHSV(const ColorTripleOf<T>&);                                                \
    template ColorTripleOf<T> ConvertRGBToHSVComponents(T, T, T);                                                      \
    template ColorTripleOf<T> ConvertHSVToRGB(const ColorTripleOf<T>&, const ColorTripleOf<T>&);                       \
    template ColorTripleOf<T> ConvertRGBToHSL(const ColorTripleOf<T>&);                                                \
    template ColorTripleOf<T> ConvertHSLToRGB(const ColorTripleOf<T>&);                                                \
    template T HueToRGB(T, T, T);

// The template bodies are only in this file, so callers elsewhere link against these instances; a
// new template needs its own line in the macro.
INSTANTIATE_COLOR_CONVERSIONS(float)
INSTANTIATE_COLOR_CONVERSIONS(double)

#undef INSTANTIATE_COLOR_CONVERSIONS

CmykColor ConvertRGBToCMYK(const ColorTriple& rgb)
{
    // The highest channel is what black leaves over: (0.5, 0.25, 0) gives inks 0, 0.5, 1 and black
    // 0.5. Pure black is split off because it would divide by zero.
    const double high = std::ranges::max(rgb);
    if (high <= 0)
        return {0, 0, 0, 1};
    return {1 - rgb[0] / high, 1 - rgb[1] / high, 1 - rgb[2] / high, 1 - high};
}

ColorTriple ConvertCMYKToRGB(const CmykColor& cmyk)
{
    // Black takes its share first and the ink covers part of the rest: ink 0.5 under black 0.5
    // gives 0.75, so light 0.25.
    const auto light = [black = cmyk[3]](double ink) { return 1 - ClampToUnit(ink * (1 - black) + black); };
    return {light(cmyk[0]), light(cmyk[1]), light(cmyk[2])};
}

void ContrastingBlackOrWhite(const Pixel<double>& source, Pixel<double>& destination)
{
    // Light means strong red, or strong green and blue together: cyan gets black, but pure green
    // gets white.
    const bool isLight = std::max(source.Color(0), std::min(source.Color(1), source.Color(2))) > 127;
    std::fill_n(&destination.Color(0), 3, isLight ? 0 : kMaxValue8);
}

void InvertColor(const Pixel<double>& source, Pixel<double>& destination)
{
    for (int i = 0; i < 3; ++i)
        destination.Color(i) = kMaxValue8 - source.Color(i);
}
