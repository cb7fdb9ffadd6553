#include "raw/color/RawToneCurves.h"
#include "raw/color/LookAdjustments.h"
#include "raw/fixtures/Mosaics.h"

#include <gtest/gtest.h>

namespace {

OVImageBuffer ImageOf(const TestScene& scene, const IntRect& rect)
{
    OVImageBuffer image = NewRawImage(PixelOrganization::RGB(), rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            std::ranges::copy(scene(x, y), image.At<std::uint16_t>(x, y));
    }
    return image;
}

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
    EXPECT_NEAR(BuildEvGainTable(1)[16384], (0.25 - 0.005) / 0.495 * kRawMax, 2);
    EXPECT_NEAR(BuildEvGainTable(-1)[8000], 4000, 1);
    EXPECT_NEAR(BuildToneTable(-1)[8000], BuildToneTable(0)[4000], 1);
}

TEST(RawToneCurves, FollowThePlainFormula)
{
    const TestScene expected = [](int x, int y) {
        const TestRgb input = Colours(x, y);
        const auto [low, high] = std::ranges::minmax(input);
        const auto toned = [](int value) { return RawToneCurve((value / 65535.0F - 0.005F) / 0.995F); };
        TestRgb rgb{};
        for (int c = 0; c < kRgbChannels; ++c) {
            const double share = high > low ? double(input[c] - low) / (high - low) : 0;
            rgb[c] = static_cast<int>(std::pow(std::lerp(toned(low), toned(high), share), 1 / 2.2) * kRawMax);
        }
        return rgb;
    };

    const RawToneCurves curves(0, ColorSpaceId::SRGB);
    OVImageBuffer truncated = ImageOf(Colours, {0, 0, 300, 30});
    OVImageBuffer interpolated = truncated.Clone();
    curves.Apply(truncated);
    curves.ConvertAndApply(interpolated, {});
    // Each table rounds down, and the later ones magnify that in the shadows.
    EXPECT_LE(CompareWithScene(truncated, expected).largest, 8);
    EXPECT_LE(CompareWithScene(interpolated, expected).largest, 8);
}

TEST(MosaicCells, GiveEachCellOneClippedColour)
{
    const TestScene scene = [](int, int) { return TestRgb{1000, 2000, 60000}; };
    const TestScene clipped = [](int, int) { return TestRgb{1000, 2000, kRawMax / 2}; };
    for (const CfaPattern& pattern : {BayerTestPattern(1), XTransTestPattern()}) {
        OVImageBuffer image = MosaicOf(scene, pattern, {6, 6, 18, 18});
        ConvertMosaicCells(image, RawColorKind::ThreeColorMosaic, pattern, {.clipLevels = {1, 1, 0.5F, 1}});
        EXPECT_EQ(CompareWithScene(image, clipped).largest, 0);
    }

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
    EXPECT_EQ(filtered({.tint = 100}), (TestRgb{9570, 7861, 9997}));
    EXPECT_EQ(filtered({.warmth = -50}), (TestRgb{9189, 9643, 9999}));
}

TEST(LookAdjustments, AnAreaWithItsMarginComesOutAsInTheWholeImage)
{
    for (const LookAdjustments look : {LookAdjustments{}, {10, 30, 40, 5, 0}, {0, 150, 0, 0, 0}}) {
        OVImageBuffer whole = ImageOf(Colours, {0, -40, 90, 31});
        const IntRect area(30, -15, 50, 5);
        OVImageBuffer part = CopyOfArea(whole, area.Expanded(look.Margin()));
        ApplyLookAdjustments(whole, look);
        ApplyLookAdjustments(part, look);
        EXPECT_TRUE(SamePixels({part, area}, {whole, area}));
    }
}

} // namespace
