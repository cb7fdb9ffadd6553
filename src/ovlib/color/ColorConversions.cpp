#include "ovlib/color/ColorConversions.h"

#include <numbers>

namespace {

constexpr Matrix3x3 kRgbToXyzD65{0.412453, 0.35758,  0.180423, 0.212671, 0.71516,
                                 0.072169, 0.019334, 0.119193, 0.950227};
constexpr Matrix3x3 kXyzToRgbD65{3.240479, -1.53715, -0.498535, -0.969256, 1.875991,
                                 0.041556, 0.055648, -0.204043, 1.057311};
constexpr Matrix3x3 kRgbToXyzD50{0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                                 0.0606169, 0.0139322, 0.0971045, 0.7141733};
constexpr Matrix3x3 kXyzToRgbD50{3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                                 0.033454,  0.0719453,  -0.2289914, 1.4052427};

constexpr ColorTriple kEqualEnergyWhite{1, 1, 1};
constexpr double kWhiteU = 4.0 / 19;
constexpr double kWhiteV = 9.0 / 19;

/// Below this luminance lightness is linear, with this slope.
constexpr double kDarkLimit = 0.008856;
constexpr double kDarkSlope = 903.3;

/// Channels closer together than this have no hue.
constexpr double kNeutral = 1e-7;

ColorTriple Each(ColorTriple color, double (*function)(double))
{
    std::ranges::transform(color, color.begin(), function);
    return color;
}

ColorTriple Clamped(const ColorTriple& color)
{
    return Each(color, ClampToUnit<double>);
}

double LabCurve(double t)
{
    return t > kDarkLimit ? std::cbrt(t) : (kDarkSlope * t + 16) / 116;
}

double InverseLabCurve(double f)
{
    return f * f * f > kDarkLimit ? f * f * f : (116 * f - 16) / kDarkSlope;
}

double HueOf(double r, double g, double b)
{
    const auto [low, high] = std::minmax({r, g, b});
    const double chroma = high - low;
    if (chroma < kNeutral)
        return 0;
    const double hue = (r == high ? (g - b) / chroma : g == high ? (b - r) / chroma + 2 : (r - g) / chroma + 4) / 6;
    return hue < 0 ? hue + 1 : hue;
}

double HueToRGB(double p, double q, double t)
{
    t += t < 0 ? 1 : t > 1 ? -1 : 0;
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    return 3 * t < 2 ? p + (q - p) * (2.0 / 3 - t) * 6 : p;
}

} // namespace

double DecodeSrgb(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double EncodeSrgb(double linear)
{
    return ClampToUnit(linear < 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
}

ColorTriple ConvertRGBToXYZ(const ColorTriple& rgb)
{
    return Clamped(Matrix3x3Times(kRgbToXyzD65, rgb));
}

ColorTriple ConvertXYZToRGB(const ColorTriple& xyz)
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

ColorTriple ConvertEncodedRGBToXYZ(const ColorTriple& rgb, const Matrix3x3& toXyz)
{
    return Clamped(Matrix3x3Times(toXyz, Each(rgb, DecodeSrgb)));
}

ColorTriple ConvertXYZToEncodedRGB(const ColorTriple& xyz, const Matrix3x3& toRgb)
{
    return Each(Matrix3x3Times(toRgb, xyz), EncodeSrgb);
}

ColorTriple ConvertRGBToLab(const ColorTriple& rgb)
{
    return ConvertXYZToLab(ConvertEncodedRGBToXYZ(rgb, kRgbToXyzD50), kEqualEnergyWhite);
}

ColorTriple ConvertLabToRGB(const ColorTriple& lab)
{
    return ConvertXYZToEncodedRGB(ConvertLabToXYZ(lab, kEqualEnergyWhite), kXyzToRgbD50);
}

ColorTriple ConvertXYZToLab(const ColorTriple& xyz, const ColorTriple& white)
{
    const auto [x, y, z] = Each({xyz[0] / white[0], xyz[1] / white[1], xyz[2] / white[2]}, LabCurve);
    return {std::clamp(116 * y - 16, 0.0, 100.0), 500 * (x - y), 200 * (y - z)};
}

ColorTriple ConvertLabToXYZ(const ColorTriple& lab, const ColorTriple& white)
{
    const double f = (lab[0] + 16) / 116;
    const auto [x, y, z] = Each({f + lab[1] / 500, f, f - lab[2] / 200}, InverseLabCurve);
    return Clamped({x * white[0], y * white[1], z * white[2]});
}

ColorTriple ConvertXYZToLuv(const ColorTriple& xyz)
{
    const auto [x, y, z] = xyz;
    const double sum = x + 15 * y + 3 * z;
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
    const double a = (52 * lightness / (u + 13 * lightness * kWhiteU) - 1) / 3;
    const double d = y * (39 * lightness / (v + 13 * lightness * kWhiteV) - 5);
    const double x = ClampToUnit((d + 5 * y) / (a + 1.0 / 3));
    return {x, y, ClampToUnit(x * a - 5 * y)};
}

ColorTriple ConvertLabToLCh(const ColorTriple& lab)
{
    return {lab[0], std::hypot(lab[1], lab[2]), Positive_Mod(std::atan2(lab[2], lab[1]), 2 * std::numbers::pi)};
}

ColorTriple ConvertLChToLab(const ColorTriple& lch)
{
    return {lch[0], lch[1] * std::cos(lch[2]), lch[1] * std::sin(lch[2])};
}

ColorTriple ConvertRGBToHSV(const ColorTriple& rgb)
{
    const auto [r, g, b] = Clamped(rgb);
    return ConvertRGBToHSVComponents(r, g, b);
}

ColorTriple ConvertRGBToHSVComponents(double r, double g, double b)
{
    const auto [low, high] = std::minmax({r, g, b});
    return {HueOf(r, g, b), high > kNeutral ? (high - low) / high : 0, high};
}

ColorTriple ConvertHSVToRGB(const ColorTriple& hsv, const ColorTriple& outOfRange)
{
    const auto [hue, s, v] = hsv;
    const double sixths = hue == 1 ? 0 : 6 * hue;
    const int sector = SaturateToInt(sixths);
    const double f = sixths - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const ColorTriple sectors[] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return sector >= 0 && sector < 6 ? sectors[sector] : outOfRange;
}

ColorTriple ConvertRGBToHSL(const ColorTriple& rgb)
{
    const auto [low, high] = std::ranges::minmax(rgb);
    const double lightness = ClampToUnit((high + low) / 2);
    if (high - low < kNeutral)
        return {0, 0, lightness};
    return Clamped(
        {HueOf(rgb[0], rgb[1], rgb[2]), (high - low) / (lightness < 0.5 ? high + low : 2 - high - low), lightness});
}

ColorTriple ConvertHSLToRGB(const ColorTriple& hsl)
{
    const auto [hue, s, l] = hsl;
    if (s < kNeutral)
        return {l, l, l};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return Clamped({HueToRGB(p, q, hue + 1.0 / 3), HueToRGB(p, q, hue), HueToRGB(p, q, hue - 1.0 / 3)});
}

CmykColor ConvertRGBToCMYK(const ColorTriple& rgb)
{
    const double high = std::ranges::max(rgb);
    if (high <= 0)
        return {0, 0, 0, 1};
    return {1 - rgb[0] / high, 1 - rgb[1] / high, 1 - rgb[2] / high, 1 - high};
}

ColorTriple ConvertCMYKToRGB(const CmykColor& cmyk)
{
    const auto light = [black = cmyk[3]](double ink) { return 1 - ClampToUnit(ink * (1 - black) + black); };
    return {light(cmyk[0]), light(cmyk[1]), light(cmyk[2])};
}

void ContrastingBlackOrWhite(const Pixel<double>& source, Pixel<double>& destination)
{
    const bool isLight = std::max(source.Color(0), std::min(source.Color(1), source.Color(2))) > 127;
    std::fill_n(&destination.Color(0), 3, isLight ? 0 : kMaxValue8);
}

void InvertColor(const Pixel<double>& source, Pixel<double>& destination)
{
    for (int i = 0; i < 3; ++i)
        destination.Color(i) = kMaxValue8 - source.Color(i);
}
