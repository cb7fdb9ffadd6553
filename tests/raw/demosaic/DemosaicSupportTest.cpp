#include "raw/demosaic/CfaNoise.h"
#include "raw/demosaic/FourColorPlanes.h"
#include "raw/demosaic/PerceptualEncoding.h"
#include "raw/demosaic/PolyphaseKernel.h"
#include "raw/demosaic/RawLab.h"
#include "raw/fixtures/Mosaics.h"

#include <gmock/gmock.h>

namespace {

auto Near(const std::vector<float>& values)
{
    return testing::Pointwise(testing::FloatNear(2e-6F), values);
}

TEST(PolyphaseKernel, SplitsIntoNormalisedPhases)
{
    const PolyphaseKernel cosine = PolyphaseKernel::Cosine(2, 0.5);
    EXPECT_THAT(cosine.whole.weights, Near({0.023001, 0.117182, 0.224114, 0.271407, 0.224114, 0.117182, 0.023001}));
    EXPECT_THAT(cosine.even.weights, Near({0.231690, 0.536620, 0.231690}));
    EXPECT_THAT(PolyphaseKernel::Weighted(0.3F, 0.2F).odd.weights, Near({-0.1, 0.6, 0.6, -0.1}));
    EXPECT_EQ(PolyphaseKernel::Cosine(12, 2).whole.weights, PolyphaseKernel::Cosine(10, 1).whole.weights);
}

TEST(PerceptualEncoding, LiftsShadowsAndComesBackToWithinAFewCodes)
{
    const TestScene ramp = [](int x, int y) { return TestRgb{y * 256 + x, y * 256 + x, y * 256 + x}; };
    OVImageBuffer image = MosaicOf(ramp, BayerTestPattern(), {0, 0, 256, 256});
    EncodePerceptually(image);
    EXPECT_NEAR(RgbAt(image, 0, 128)[0], 0.9123 * kRawMax,
                20); // The curve gives 0.812 at a half; sRGB makes that 0.912.
    DecodePerceptually(image);
    EXPECT_LE(CompareWithScene(image, ramp).largest, 25);
}

TEST(RawLab, MatchesTheCieValuesOfRed)
{
    const std::uint16_t red[] = {kRawMax, 0, 0};
    RawLab lab{};
    RgbToLab(red, &lab, 1);
    EXPECT_NEAR(lab.l / 64.0, 53.24, 0.05);
    EXPECT_NEAR(lab.a / 64.0, 80.09, 0.05);
    EXPECT_NEAR(lab.b / 64.0, 67.20, 0.05);
}

TEST(FourColorPlanes, EachColourFillsItsPlane)
{
    const CfaPattern pattern = BuildCfaPattern(0xe1e4e1e4, CfaPattern::kFourColorSize);
    for (const IntRect rect : {IntRect(3, 1, 20, 18), IntRect(0, 0, 1, 1), IntRect(0, 0, 2, 9)}) {
        const TestScene byCode = [&](int x, int y) {
            const int level = 1000 * (pattern.At(y, x) + 1);
            return TestRgb{level, level, level};
        };
        const FourColorPlanes planes = DemosaicFourColor(MosaicOf(byCode, pattern, rect), pattern);
        ASSERT_EQ(planes.size(), 4U);
        for (int i = 0; rect.Width() > 2 && i < 4 * 17 * 17; ++i)
            ASSERT_EQ(planes[i % 4](i / 4 / 17, i / 4 % 17), 1000 * (i % 4 + 1));
    }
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
    EXPECT_FLOAT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 3, 0).deviation, 80);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 3, 0).quantile, 81);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 3, 1).quantile, 1);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Green, 6, 0).deviation, 0);
    EXPECT_EQ(MeasureCfaNeighbourhood(tile, Cfa::Red, 30, 0).deviation, 0);
}

} // namespace
