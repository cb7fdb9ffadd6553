/*
 * Checks the tone curves, mosaic cells and look adjustments against formulas written out here
 * independently of the tables under test. ImageOf turns a function of the coordinates into a
 * picture, and Colours is the varied scene that most comparisons share. Apply and
 * ApplyLookAdjustments work in place, so clones and partial copies are taken before they run.
 * PixelAsWritten repeats the table steps with their rounding, so that 8-bit output can be required
 * to match exactly and 16-bit output to within one step.
 */
#include "raw/color/RawToneCurves.h"
#include "raw/color/LookAdjustments.h"
#include "raw/fixtures/Mosaics.h"

#include <gtest/gtest.h>

namespace {

// The picture keeps the coordinates of rect, so the scene sees the same x and y that At takes,
// negative ones included.
OVImageBuffer ImageOf(const TestScene& scene, const IntRect& rect)
{
    OVImageBuffer image = NewRawImage(PixelOrganization::RGB(), rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            std::ranges::copy(scene(x, y), image.At<std::uint16_t>(x, y));
    }
    return image;
}

// For x in 0..299 and y in 0..29 the values stay within 3000..62800, and the three channels change
// their order from pixel to pixel.
TestRgb Colours(int x, int y)
{
    return {3000 + x * 200, 3000 + y * 2000, 3000 + (x * 7 + y * 13) % 50 * 1200};
}

TEST(RawToneCurves, TablesRiseFromBlackToWhite)
{
    for (const float ev : {-2.0F, -0.5F, 0.0F, 0.75F}) {
        for (const RawCurveTable& table : {BuildToneTable(ev), BuildEvGainTable(std::abs(ev))}) {
            EXPECT_EQ(table.front(), 0);
            EXPECT_GE(table.back(), kRawMax - 1);
            for (int i = 256; i < kRawLevels; i += 256)
                ASSERT_GE(table[i], table[i - 256]) << ev;
        }
    }
    // Index 16384 is about 0.25 of the range. One EV leaves a width of 0.5 - 0.005 = 0.495 above
    // the black point 0.005, and the value is stretched over that.
    EXPECT_NEAR(BuildEvGainTable(1)[16384], (0.25 - 0.005) / 0.495 * kRawMax, 2);
    // In the lower half, -1 EV simply halves: 8000 becomes 4000. The next check expects the same
    // halving ahead of the tone curve.
    EXPECT_NEAR(BuildEvGainTable(-1)[8000], 4000, 1);
    EXPECT_NEAR(BuildToneTable(-1)[8000], BuildToneTable(0)[4000], 1);
}

TEST(RawToneCurves, FollowThePlainFormula)
{
    // Only the lowest and highest channels go through the curve, and the middle one keeps its
    // relative place between them. The smallest input, 3000 / 65535 = 0.046, lies well above the
    // rounded foot at the black point, so a straight line stands in for the exposure step.
    const TestScene expected = [](int x, int y) {
        const TestRgb input = Colours(x, y);
        const auto [low, high] = std::ranges::minmax(input);
        const auto toned = [](int value) { return RawToneCurve((value / 65535.0F - 0.005F) / 0.995F); };
        TestRgb rgb{};
        for (int c = 0; c < kRgbChannels; ++c) {
            // A grey pixel has no spread to divide by; any share would give the same result, so 0
            // serves.
            const double share = high > low ? double(input[c] - low) / (high - low) : 0;
            rgb[c] = static_cast<int>(std::pow(std::lerp(toned(low), toned(high), share), 1 / 2.2) * kRawMax);
        }
        return rgb;
    };

    const RawToneCurves curves(0, ColorSpaceId::SRGB);
    OVImageBuffer truncated = ImageOf(Colours, {0, 0, 300, 30});
    // Cloned before Apply overwrites the picture, so both paths start from the same input.
    OVImageBuffer interpolated = truncated.Clone();
    curves.Apply(truncated);
    curves.ConvertAndApply(interpolated, {});
    // Each table rounds down, and the later ones magnify that in the shadows.
    EXPECT_LE(CompareWithScene(truncated, expected).largest, 8);
    EXPECT_LE(CompareWithScene(interpolated, expected).largest, 8);
}

/// A pixel as written out for tables of `levels` entries: every value from 0..1 takes that many steps first. Decimal
/// constants make some products whole numbers, which double precision may leave a hair below.
std::array<int, 3> PixelAsWritten(std::array<double, 3> linear, double ev, double gamma, int levels = 256)
{
    // An entry i of a table stands for i / a, with a = 255 for 256 entries, so that the last one
    // is exactly 1.
    const double a = levels - 1;
    const auto floor = [](double v) { return static_cast<int>(std::floor(v + 1e-9)); };
    // Two cubics that meet near 0.196. The upper one reaches about 1.00002 at m = 1, which the
    // clamp cuts back to 1.
    const auto curve = [](double m) {
        const double c = m < 0.196078 ? -46.03819 * m * m * m + 14.841116 * m * m + m
                                      : 0.996305 * m * m * m - 2.829453 * m * m + 2.87626 * m - 0.0430912;
        return m < 0 ? 0 : m > 1 ? 1 : std::clamp(c, 0.0, 1.0);
    };
    // The inner ev is never below 0: a negative setting leaves the exposure at its neutral form
    // and darkens in the tone step instead.
    const auto exposure = [&, ev = std::max(ev, 0.0)](int i) {
        const double m = i / a;
        if (ev < 0) {
            const double s =
                m <= 0.5 ? 0.5 * m : (2.8888888 - std::sqrt((-0.111111164 - m) * 7.111111 + 8.345678)) / 3.5555556;
            return floor(std::clamp((m * (1 + ev) - s * ev) * a, 0.0, a));
        }
        // The input width that fills the output. At ev = 1 it is 0.495, so the gain is about 2.02
        // and everything from 0.5 upwards becomes 1.
        const double w = ev == 0 ? 0.995 : std::exp2(-ev) - 0.005;
        const double g = 1 / w;
        const double h = std::min(0.0625 / g, 0.0025);
        // A parabola over 0.005 - h .. 0.005 + h rounds the corner at the black point. It starts
        // at 0 with slope 0 and ends at g * h with slope g, exactly where the straight line takes
        // over.
        const double q = g / (4 * h);
        const double value = m <= 0.005 - h   ? 0
                             : m >= 0.005 + h ? std::min(1.0, (m - 0.005) * g)
                                              : q * (m - 0.005 + h) * (m - 0.005 + h);
        return floor(std::clamp(value * a, 0.0, a));
    };
    const auto tone = [&](int i) {
        double m = i / a;
        if (ev < 0) {
            // Up to 0.25 the input is scaled by r; above it a parabola leads back to 1. At ev =
            // -1, r = 0.5, k = 0.889 and d = 0.056: both pieces give 0.125 at 0.25 with slope 0.5,
            // and the parabola gives 1 at m = 1.
            const double r = std::exp2(ev);
            const double k = (1 - r) * 1.7777778;
            const double d = r - k / 2;
            m = m <= 0.25 ? m * r : 1 - k - d + (k * m + d) * m;
        }
        return floor(curve(m) * a);
    };
    std::array<double, 3> e{};
    std::array<double, 3> t{};
    for (int c = 0; c < 3; ++c) {
        // Each table takes the previous one's rounded output as its index, so the losses add up in
        // this order and must be repeated in it.
        const int value = exposure(std::clamp(floor(linear[c] * a), 0, levels - 1));
        e[c] = value / a;
        t[c] = tone(value) / a;
    }
    const auto [lo, hi] = std::ranges::minmax_element(e);
    // With equal channels the tone values are already equal, and the interpolation would divide by
    // zero.
    if (*hi > *lo) {
        const auto low = lo - e.begin();
        const auto high = hi - e.begin();
        for (int c = 0; c < 3; ++c) {
            if (c != low && c != high)
                t[c] = t[low] + (e[c] - e[low]) / (e[high] - e[low]) * (t[high] - t[low]);
        }
    }
    std::array<int, 3> out{};
    for (int c = 0; c < 3; ++c) {
        // Rounds twice: once to find the entry in the gamma table and once for the entry itself.
        out[c] = floor(std::pow(floor(t[c] * a) / a, 1 / gamma) * a);
    }
    return out;
}

TEST(RawToneCurves, EachDepthIsMadeWithTablesOfItsOwnSize)
{
    // Dark greys show it most: 2 / 255 of the range lies below the black point of the 8-bit exposure table, while 16
    // bits keep some of it.
    for (const auto& [ev, space, gamma] :
         {std::tuple{0.0F, ColorSpaceId::SRGB, 2.2}, std::tuple{-1.5F, ColorSpaceId::SRGB, 2.2},
          std::tuple{0.0F, ColorSpaceId::ProPhotoRGB, 1.8}}) {
        const RawToneCurves curves(ev, space);
        const OVImageBuffer linear = ImageOf(Colours, {0, 0, 300, 30});
        const OVImageBuffer narrow = curves.ApplyNarrow(linear);
        ASSERT_EQ(narrow.bytesPerChannel, 1);
        int largest = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 300; ++x) {
                const TestRgb in = Colours(x, y);
                const auto expected = PixelAsWritten({in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0}, ev, gamma);
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(narrow.At<std::uint8_t>(x, y)[c] - expected[c]));
            }
        }
        EXPECT_EQ(largest, 0) << ev;

        // The same steps in 16 bits, for comparison.
        OVImageBuffer wide = linear.Clone();
        curves.Apply(wide);
        int widest = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 300; ++x) {
                const TestRgb in = Colours(x, y);
                const auto expected =
                    PixelAsWritten({in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0}, ev, gamma, kRawLevels);
                for (int c = 0; c < 3; ++c)
                    widest = std::max(widest, std::abs(wide.At<std::uint16_t>(x, y)[c] - expected[c]));
            }
        }
        EXPECT_LE(widest, 1) << ev;
    }

    const RawToneCurves curves(0, ColorSpaceId::SRGB);
    // The middle of an 8-bit step: times 255 / 65535 it gives about x + 0.498, so rounding down
    // finds entry x. The last one, 65663, is cut to the maximum.
    const auto middleOf = [](int x) { return std::min(x * 257 + 128, kRawMax); };
    OVImageBuffer grey = ImageOf(
        [&](int x, int) {
            return TestRgb{middleOf(x), middleOf(x), middleOf(x)};
        },
        {0, 0, 256, 1});
    // ApplyNarrow must come first, since Apply then overwrites grey.
    const OVImageBuffer narrow = curves.ApplyNarrow(grey);
    curves.Apply(grey);
    // Entry 2 is 2 / 255 = 0.0078. Less the black point that is about 0.73 of an 8-bit step, which
    // rounds down to 0; in 16 bits the remainder survives and gamma lifts it well above 10.
    EXPECT_EQ(narrow.At<std::uint8_t>(2, 0)[1], 0);
    EXPECT_GT(grey.At<std::uint16_t>(2, 0)[1] >> 8, 10);
    for (int x = 0; x < 256; ++x) {
        const double v = middleOf(x) / 65535.0;
        const auto expected = PixelAsWritten({v, v, v}, 0, 2.2);
        ASSERT_EQ(narrow.At<std::uint8_t>(x, 0)[0], expected[0]) << x;
    }
}

TEST(MosaicCells, GiveEachCellOneClippedColour)
{
    const TestScene scene = [](int, int) { return TestRgb{1000, 2000, 60000}; };
    const TestScene clipped = [](int, int) { return TestRgb{1000, 2000, kRawMax / 2}; };
    for (const CfaPattern& pattern : {BayerTestPattern(1), XTransTestPattern()}) {
        OVImageBuffer image = MosaicOf(scene, pattern, {6, 6, 18, 18});
        // The scene has one colour, so every cell must return it, except that the third channel's
        // 60000 stops at half the range.
        ConvertMosaicCells(image, RawColorKind::ThreeColorMosaic, pattern, {.clipLevels = {1, 1, 0.5F, 1}});
        EXPECT_EQ(CompareWithScene(image, clipped).largest, 0);
    }

    // The four cells hold 100, 200, 400 and 800 for colours 0 to 3. The matrix adds the fourth to
    // blue, 400 + 800 = 1200, and a pixel other than the cell's first must show that colour.
    OVImageBuffer image = ImageOf([](int x, int y) { return TestRgb{100 << (2 * y + x), 0, 0}; }, {0, 0, 2, 2});
    const CameraTransform fourthIntoBlue{.matrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}}};
    ConvertMosaicCells(image, RawColorKind::FourColorMosaic, CfaPattern({{0, 1}, {2, 3}}), fourthIntoBlue);
    EXPECT_EQ(RgbAt(image, 1, 0), (TestRgb{100, 200, 1200}));
}

TEST(LookAdjustments, WarmthAndTintAreOneFilter)
{
    const auto filtered = [](LookAdjustments look) {
        OVImageBuffer image = ImageOf([](int, int) { return TestRgb{10000, 10000, 10000}; }, {0, 0, 1, 1});
        ApplyLookAdjustments(image, look);
        return RgbAt(image, 0, 0);
    };
    EXPECT_EQ(filtered({.warmth = 100}), (TestRgb{9997, 9570, 7861}));
    // The same three values as for warmth, moved round by one channel.
    EXPECT_EQ(filtered({.tint = 100}), (TestRgb{9570, 7861, 9997}));
    EXPECT_EQ(filtered({.warmth = -50}), (TestRgb{9189, 9643, 9999}));
}

TEST(LookAdjustments, AnAreaWithItsMarginComesOutAsInTheWholeImage)
{
    for (const LookAdjustments look : {LookAdjustments{}, {10, 30, 40, 5, 0}, {0, 150, 0, 0, 0}}) {
        OVImageBuffer whole = ImageOf(Colours, {0, -40, 90, 31});
        const IntRect area(30, -15, 50, 5);
        // Copied before the whole picture is filtered in place. The margin supplies the neighbours
        // that the area's filters reach, so only the area itself is compared, not the copy's rim.
        OVImageBuffer part = CopyOfArea(whole, area.Expanded(look.Margin()));
        ApplyLookAdjustments(whole, look);
        ApplyLookAdjustments(part, look);
        EXPECT_TRUE(SamePixels({part, area}, {whole, area}));
    }
}

} // namespace
