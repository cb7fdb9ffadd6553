/*
 * Tests the colour formulas on triples and the text form of OVColor. Each conversion is run in
 * float and in double over the same colours, then a few results are compared with known numbers,
 * and chains of conversions must lead back to their start. The last test installs the global
 * ColorConversionHook before it asks an OVColor for its QColor.
 */
#include "ovlib/color/ColorConversions.h"

#include "ovlib/color/ColorManager.h"
#include "support/Printers.h"

#include <QColor>

#include <gmock/gmock.h>

namespace {

// The tolerance holds for each component on its own, and the default suits expected values written
// to three decimals.
auto Near(const ColorTriple& expected, double tolerance = 1e-3)
{
    return testing::Pointwise(testing::DoubleNear(tolerance), expected);
}

using FloatTriple = ColorTripleOf<float>;

/// One conversion in both precisions, fed from a colour in 0..1 that it maps onto its own input range.
struct BothPrecisions {
    const char* name;
    ColorTriple (*inDouble)(const ColorTriple&);
    FloatTriple (*inFloat)(const FloatTriple&);
    double tolerance;
};

// Spreads 0..1 over L from 0 to 100 and a and b from -100 to 100, so grey 0.5 becomes 50, 0, 0.
template <typename T>
ColorTripleOf<T> AsLab(const ColorTripleOf<T>& c)
{
    return {100 * c[0], 200 * c[1] - 100, 200 * c[2] - 100};
}

/// Adobe RGB (1998) to XYZ, and back.
constexpr Matrix3x3 kAdobeToXyz{0.5767309, 0.1855540, 0.1881852, 0.2973769, 0.6273491,
                                0.0752741, 0.0270343, 0.0706872, 0.9911085};
constexpr Matrix3x3 kXyzToAdobe{2.0413690, -0.5649464, -0.3446944, -0.9692660, 1.8760108,
                                0.0415560, 0.0134474,  -0.1183897, 1.0154096};

/// The white of D50, in the precision of `c`.
template <typename T>
ColorTripleOf<T> D50Like(const ColorTripleOf<T>&)
{
    return {T(0.96422), 1, T(0.82521)};
}

// The expression is pasted into two lambdas whose parameter is named c, and the type of c picks
// the overload. The lambdas must capture nothing, or they would not convert to the function
// pointers of BothPrecisions.
#define BOTH(name, call, tolerance)                                                                                    \
    {                                                                                                                  \
        name, [](const ColorTriple& c) { return call; }, [](const FloatTriple& c) { return call; }, tolerance          \
    }

} // namespace

TEST(ColorConversions, FloatAndDoubleAgree)
{
    // Results in Lab get the wider 1e-3 because they run to 100, where float has fewer decimals
    // left.
    const BothPrecisions conversions[] = {
        BOTH("RGB to XYZ", ConvertRGBToXYZ(c), 1e-5),
        BOTH("XYZ to RGB", ConvertXYZToRGB(c), 1e-5),
        BOTH("encoded RGB to XYZ", ConvertEncodedRGBToXYZ(c, kAdobeToXyz), 1e-5),
        BOTH("XYZ to encoded RGB", ConvertXYZToEncodedRGB(c, kXyzToAdobe), 1e-5),
        BOTH("RGB to Lab", ConvertRGBToLab(c), 1e-3),
        BOTH("Lab to RGB", ConvertLabToRGB(AsLab(c)), 1e-5),
        BOTH("XYZ to Lab under D50", ConvertXYZToLab(c, D50Like(c)), 1e-3),
        BOTH("Lab to XYZ under D50", ConvertLabToXYZ(AsLab(c), D50Like(c)), 1e-5),
        BOTH("RGB to HSV", ConvertRGBToHSV(c), 1e-5),
        BOTH("RGB to HSV by components", ConvertRGBToHSVComponents(c[0], c[1], c[2]), 1e-5),
        BOTH("HSV to RGB", ConvertHSVToRGB(c), 1e-5),
        BOTH("RGB to HSL", ConvertRGBToHSL(c), 1e-5),
        BOTH("HSL to RGB", ConvertHSLToRGB(c), 1e-5),
    };

    // Black, white, grey, primaries, values on the linear segment of sRGB, one beyond each end, a hue of exactly 1.
    const ColorTriple colors[] = {{0, 0, 0},       {1, 1, 1},       {0.5, 0.5, 0.5},    {1, 0, 0},
                                  {0, 1, 0},       {0, 0, 1},       {0.02, 0.01, 0.03}, {0.8, 0.3, 0.1},
                                  {0.1, 0.7, 0.4}, {0.5, 0.2, 0.9}, {1.2, -0.1, 0.5},   {1, 0.6, 0.45}};
    for (const auto& [name, inDouble, inFloat, tolerance] : conversions) {
        for (const ColorTriple& color : colors) {
            // The float result is widened to double, so the comparison itself adds no rounding.
            const FloatTriple single = inFloat({float(color[0]), float(color[1]), float(color[2])});
            EXPECT_THAT(ColorTriple({single[0], single[1], single[2]}), Near(inDouble(color), tolerance))
                << name << " of " << color[0] << ", " << color[1] << ", " << color[2];
        }
    }
}

TEST(ColorConversions, GiveKnownValues)
{
    // White is not neutral here: its D50 XYZ is measured against a white of 1, 1, 1, so a = 500 *
    // (cbrt(0.96422) - 1) = -6.036 and b = 200 * (1 - cbrt(0.82521)) = 12.406.
    EXPECT_THAT(ConvertRGBToLab({1, 1, 1}), Near({100, -6.036, 12.406}));
    EXPECT_THAT(ConvertRGBToHSL({1, 0, 0}), Near({0, 1, 0.5}));
    // The expected value is that of the colour clamped to 1, 0, 0.5: the hue is (0 - 0.5) / 6 =
    // -1/12, which wraps to 11/12.
    EXPECT_THAT(ConvertRGBToHSV({1.2, -0.1, 0.5}), Near({11.0 / 12, 1, 1}));
    // The hue is in radians and not negative: straight down the b axis is 3/2 pi, not -1/2 pi.
    EXPECT_THAT(ConvertLabToLCh({50, 0, -10}), Near({50, 10, 4.712}));
    EXPECT_THAT(ConvertCMYKToRGB({0.5, 0, 0, 0}), Near({0.5, 1, 1}));
    // A hue of 1.5 lies outside the range, so the second argument comes back as the result.
    EXPECT_THAT(ConvertHSVToRGB({1.5, 1, 1}, {7, 7, 7}), Near({7, 7, 7}));
}

// Black is the edge case, since saturation and the Luv chromaticity are quotients that become 0/0
// there, and a NaN would fail the comparison.
TEST(ColorConversions, RoundTripBlackIncluded)
{
    for (const ColorTriple& rgb : {ColorTriple{0, 0, 0},
                                   {0.004, 0.002, 0.001},
                                   {0.5, 0.5, 0.5},
                                   {0.8, 0.3, 0.1},
                                   {0.1, 0.7, 0.4},
                                   {0.5, 0.2, 0.9}}) {
        EXPECT_THAT(ConvertHSVToRGB(ConvertRGBToHSV(rgb)), Near(rgb, 1e-9));
        EXPECT_THAT(ConvertHSLToRGB(ConvertRGBToHSL(rgb)), Near(rgb, 1e-9));
        EXPECT_THAT(ConvertCMYKToRGB(ConvertRGBToCMYK(rgb)), Near(rgb, 1e-9));
        EXPECT_THAT(ConvertLabToRGB(ConvertLChToLab(ConvertLabToLCh(ConvertRGBToLab(rgb)))), Near(rgb, 1e-4));
        EXPECT_THAT(ConvertLuvToRGB(ConvertRGBToLuv(rgb)), Near(rgb, 1e-4));
    }
}

TEST(OVColor, ReadsItsTextAndConvertsBetweenModels)
{
    // A new colour is 192 192 192 and stays so when the text is empty or its model name differs in
    // case. Numbers follow the C prefixes, so 0x10 is 16 and 010 is 8; a missing component reads
    // as 0 and a surplus one is dropped.
    const std::pair<const char*, const char*> texts[] = {
        {"", "RGB: 192 192 192 "},     {"rgb: 1 2 3", "RGB: 192 192 192 "},         {"RGB: 0x10 010", "RGB: 16 8 0 "},
        {"Gray: 128 7", "Gray: 128 "}, {"CMYK: 10 20 30 40", "CMYK: 10 20 30 40 "},
    };
    for (const auto& [text, expected] : texts) {
        OVColor color;
        color.FromString(text);
        EXPECT_EQ(color.ToString(), expected);
    }

    // The hook is global and stays set after this test. CMYK components are stored inverted, 255
    // meaning no ink, so 255 128 0 255 is the RGB colour 255 128 0.
    ColorConversionHook = ColorManager::ConvertColorValue;
    for (const auto& [text, rgb] : {std::pair("CMYK: 255 128 0 255", qRgb(255, 128, 0)), {"Gray: 9", qRgb(9, 9, 9)}}) {
        OVColor color;
        color.FromString(text);
        EXPECT_EQ(color.ToQColor().rgb(), rgb);
    }
}
