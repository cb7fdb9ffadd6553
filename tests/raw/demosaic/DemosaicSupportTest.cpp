/*
 * Checks the building blocks of demosaicing against values worked out independently: filter
 * weights, tone curves, Lab conversion, neighbour tables, colour planes and noise figures. The
 * tests share no state, so their order does not matter. Where the result must match bit for bit, a
 * test repeats the formula with the same precision and order of terms and counts mismatches, so
 * that a broken formula gives one number and not thousands of messages. Where a mosaic is needed,
 * a small scene function supplies the colour at a pixel and MosaicOf samples it through a pattern.
 */
#include "raw/demosaic/CfaNoise.h"
#include "raw/demosaic/DemosaicContext.h"
#include "raw/demosaic/FourColorPlanes.h"
#include "raw/demosaic/PerceptualEncoding.h"
#include "raw/demosaic/PolyphaseKernel.h"
#include "raw/demosaic/RawLab.h"
#include "raw/demosaic/XTransHexagonTable.h"
#include "raw/fixtures/Mosaics.h"

#include <gmock/gmock.h>

#include <set>

namespace {

auto Near(const std::vector<float>& values)
{
    // The expected weights are written to six decimals, which alone can be off by half a
    // millionth, hence the tolerance. Pointwise also fails when the lengths differ.
    return testing::Pointwise(testing::FloatNear(2e-6F), values);
}

TEST(PolyphaseKernel, SplitsIntoNormalisedPhases)
{
    const PolyphaseKernel cosine = PolyphaseKernel::Cosine(2, 0.5);
    EXPECT_THAT(cosine.whole.weights, Near({0.023001, 0.117182, 0.224114, 0.271407, 0.224114, 0.117182, 0.023001}));
    // The even phase takes every second weight counted from the centre and scales them to sum to
    // 1: 0.117182 + 0.271407 + 0.117182 = 0.505771, and 0.117182 / 0.505771 = 0.231690.
    EXPECT_THAT(cosine.even.weights, Near({0.231690, 0.536620, 0.231690}));
    EXPECT_THAT(PolyphaseKernel::Weighted(0.3F, 0.2F).odd.weights, Near({-0.1, 0.6, 0.6, -0.1}));
    // Arguments of 12 and 2 must give exactly the weights of 10 and 1, so the comparison has no
    // tolerance.
    EXPECT_EQ(PolyphaseKernel::Cosine(12, 2).whole.weights, PolyphaseKernel::Cosine(10, 1).whole.weights);
}

TEST(PerceptualEncoding, LiftsShadowsAndComesBackToWithinAFewCodes)
{
    // 256 x 256 pixels hold each 16-bit code once; row 128 starts at 32768, the half that is
    // probed below.
    const TestScene ramp = [](int x, int y) { return TestRgb{y * 256 + x, y * 256 + x, y * 256 + x}; };
    OVImageBuffer image = MosaicOf(ramp, BayerTestPattern(), {0, 0, 256, 256});
    EncodePerceptually(image);
    EXPECT_NEAR(RgbAt(image, 0, 128)[0], 0.9123 * kRawMax,
                20); // The curve gives 0.812 at a half; sRGB makes that 0.912.
    DecodePerceptually(image);
    EXPECT_LE(CompareWithScene(image, ramp).largest, 25);
}

TEST(PerceptualEncoding, DecodesSrgbAsTheTableIsWritten)
{
    // floor(65535 x decode(i / 65535)), with the two factors of the decode as they are written, in single precision.
    const RawCurveTable table = TabulateRawCurve(kRawLevels, RawSrgbDecode);
    int differing = 0;
    for (int i = 0; i < kRawLevels; ++i) {
        const float v = static_cast<float>(i) / 65535.0F;
        // The factors are the reciprocals of 12.92 and 1.055. Dividing instead could round
        // differently and break the exact match.
        const float decoded = v <= 0.040449936F ? v * 0.07739938F : std::pow((v + 0.055F) * 0.94786733F, 2.4F);
        // The cast truncates: code 2000 decodes to 154.8 and is stored as 154, not 155.
        differing += table[i] != static_cast<std::uint16_t>(std::clamp(decoded * 65535.0F, 0.0F, 65535.0F));
    }
    EXPECT_EQ(differing, 0);
}

TEST(RawLab, MatchesTheCieValuesOfRed)
{
    const std::uint16_t red[] = {kRawMax, 0, 0};
    RawLab lab{};
    RgbToLab(red, &lab, 1);
    // Lab values are held as integers in steps of 1/64, so the tolerance of 0.05 is about three
    // steps.
    EXPECT_NEAR(lab.l / 64.0, 53.24, 0.05);
    EXPECT_NEAR(lab.a / 64.0, 80.09, 0.05);
    EXPECT_NEAR(lab.b / 64.0, 67.20, 0.05);
}

TEST(RawLab, EvaluatesTheFormulasAsWritten)
{
    // Scaled to 0..1 first, then the primaries, the white and the range, all in single precision.
    const auto expected = [](const std::uint16_t* rgb) {
        const float* table = LightnessTable().data();
        // Clamping comes before the cast, since rounding may carry a sum for near-white past the
        // last entry, 65535.
        const auto index = [](float v) { return v < 0 ? 0 : v > 65535 ? 65535 : static_cast<int>(v); };
        const float r = rgb[0] / 65535.0F;
        const float g = rgb[1] / 65535.0F;
        const float b = rgb[2] / 65535.0F;
        const float fx = table[index((0.4124564F * r + 0.3575761F * g + 0.1804375F * b) / 0.95047F * 65535.0F)];
        const float fy = table[index((0.2126729F * r + 0.7151522F * g + 0.072175F * b) * 65535.0F)];
        const float fz = table[index((0.0193339F * r + 0.119192F * g + 0.9503041F * b) / 1.08883F * 65535.0F)];
        // 32000 and 12800 are the CIE factors 500 and 200 times the scale of 64. The casts drop
        // the fraction towards zero.
        return std::array<int, 3>{static_cast<std::int16_t>((116 * fy - 16) * 64),
                                  static_cast<std::int16_t>((fx - fy) * 32000),
                                  static_cast<std::int16_t>((fy - fz) * 12800)};
    };
    int differing = 0;
    // A step of 1021 gives 65 levels a channel, 0 to 65344, and so 274625 colours.
    for (int r = 0; r < 65536; r += 1021) {
        for (int g = 0; g < 65536; g += 1021) {
            for (int b = 0; b < 65536; b += 1021) {
                const std::uint16_t rgb[] = {static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(g),
                                             static_cast<std::uint16_t>(b)};
                RawLab lab{};
                RgbToLab(rgb, &lab, 1);
                differing += std::array<int, 3>{lab.l, lab.a, lab.b} != expected(rgb);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(DemosaicContext, CarriesTheLightnessTableAndTheGradientFloor)
{
    // Each entry is the value of the formula rounded once to single precision.
    const auto lightness = [](int i) {
        const double t = i / 65535.0;
        return static_cast<float>(t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116);
    };
    const DemosaicContext context = DemosaicContext::ForNoiseThreshold(5120, false);
    ASSERT_EQ(context.lightness.size(), 65536U);
    int differing = 0;
    for (int i = 0; i < 65536; ++i)
        differing += context.lightness[static_cast<std::size_t>(i)] != lightness(i);
    EXPECT_EQ(differing, 0);
    // The two branches meet between these entries: 580 / 65535 = 0.008850 is still on the straight
    // line, 581 / 65535 = 0.008865 is already on the cube root.
    EXPECT_FLOAT_EQ(context.lightness[580], 7.787F * 580 / 65535 + 16.0F / 116);
    EXPECT_FLOAT_EQ(context.lightness[581], std::cbrt(581.0F / 65535));
    // The floor is three times the threshold. It may exceed 16 bits, as 196608 does below, and a
    // negative threshold gives 0.
    EXPECT_EQ(context.gradientFloor, 15360);
    EXPECT_FALSE(context.smoothing);
    EXPECT_EQ(DemosaicContext::ForNoiseThreshold(65536, true).gradientFloor, 196608);
    EXPECT_EQ(DemosaicContext::ForNoiseThreshold(-5, true).gradientFloor, 0);
}

TEST(XTransHexagonTable, TheTwoSitesThatShareGreenLimitsHaveTheSameSixGreens)
{
    // The method's green limits visit a red or blue site and then the one below it, which keeps the first one's
    // limits; taking each site's own six greens gives the same only when both see the same six.
    int pairs = 0;
    // The 36 phases are the starting rows and columns of the 6 x 6 pattern; phase 7 starts at row
    // 1, column 1.
    for (int phase = 0; phase < 36; ++phase) {
        const CfaPattern pattern = XTransTestPattern().StartingAt(phase / 6, phase % 6);
        const std::optional<XTransHexagonTable> table = XTransHexagonTable::For(pattern);
        ASSERT_TRUE(table);
        for (int y = 6; y < 12; ++y) {
            for (int x = 6; x < 12; ++x) {
                // Keeps red and blue sites in the row just below a solitary green's row, counted
                // modulo 3. With that green in row 2, these are rows 6 and 9.
                if (pattern.At(y, x) == Cfa::Green || (y - table->SolitaryGreen().y + 3) % 3 != 1)
                    continue;
                ASSERT_NE(pattern.At(y + 1, x), Cfa::Green);
                const auto greens = [&](int row) {
                    // Offsets are relative to their own site and may be listed in another order,
                    // so absolute positions are compared as a set.
                    std::set<std::pair<int, int>> positions;
                    for (int i = 0; i < 6; ++i) {
                        const CfaSite offset = table->At(row, x)[static_cast<std::size_t>(i)];
                        positions.insert({row + offset.y, x + offset.x});
                        EXPECT_EQ(pattern.At(row + offset.y, x + offset.x), Cfa::Green);
                    }
                    return positions;
                };
                EXPECT_EQ(greens(y), greens(y + 1)) << phase << ": " << y << ", " << x;
                ++pairs;
            }
        }
    }
    // Without this, a condition that skipped every site would let the test pass.
    EXPECT_GT(pairs, 0);
}

TEST(FourColorPlanes, EachColourFillsItsPlane)
{
    const CfaPattern pattern = BuildCfaPattern(0xe1e4e1e4, CfaPattern::kFourColorSize);
    for (const IntRect rect : {IntRect(3, 1, 20, 18), IntRect(0, 0, 1, 1), IntRect(0, 0, 2, 9)}) {
        const TestScene byCode = [&](int x, int y) {
            // The level depends only on the colour code, so a correctly filled plane is constant:
            // 1000 for code 0 up to 4000 for code 3.
            const int level = 1000 * (pattern.At(y, x) + 1);
            return TestRgb{level, level, level};
        };
        const FourColorPlanes planes = DemosaicFourColor(MosaicOf(byCode, pattern, rect), pattern);
        ASSERT_EQ(planes.size(), 4U);
        // Values are checked only for the 17 x 17 rectangle; the tiny ones need only yield four
        // planes. For i = 75 this reads plane 3 at row 1, column 1 and expects 4000.
        for (int i = 0; rect.Width() > 2 && i < 4 * 17 * 17; ++i)
            ASSERT_EQ(planes[i % 4](i / 4 / 17, i / 4 % 17), 1000 * (i % 4 + 1));
    }
    // A pattern without four colours yields no planes at all.
    EXPECT_TRUE(
        DemosaicFourColor(MosaicOf([](int, int) { return TestRgb{}; }, pattern, {0, 0, 8, 8}), BayerTestPattern())
            .empty());
}

TEST(CfaNoise, MeasuresDeviationsFromLocalMeans)
{
    // Red alternates by +-90 like a chessboard, so that a window of 3 x 3 sites is off by 10.
    const TestScene scene = [](int x, int y) { return TestRgb{(x / 2 + y / 2) % 2 ? 1090 : 910, 5000, 0}; };
    OVImageBuffer image = MosaicOf(scene, BayerTestPattern(), {0, 0, 40, 40});
    const MosaicTile tile(image, BayerTestPattern());
    // Five of the nine sites share the centre's sign, so the mean is off by 90 / 9 = 10 towards
    // it, leaving 90 - 10 = 80.
    EXPECT_FLOAT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 3, 0).deviation, 80);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 3, 0).quantile, 81);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 3, 1).quantile, 1);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Green, 6, 0).deviation, 0);
    // The tile has only 20 red sites a side, fewer than the 30 asked for, and the deviation is
    // then 0.
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 30, 0).deviation, 0);
}

} // namespace
