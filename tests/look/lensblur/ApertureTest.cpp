#include "look/lensblur/FBMField.h"
#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/lensblur/aperture/BlurLevels.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

FloatPlane KernelOf(const ApertureSettings& settings, float radius = 40, float angle = 0)
{
    return ApertureKernel(settings, radius).Rasterize(0, 1, angle);
}

} // namespace

TEST(Aperture, BladesCoverTheAreaOfTheirPolygonWithoutGaps)
{
    for (int blades = 3; blades <= 11; ++blades) {
        for (const bool legacy : {false, true}) {
            const FloatPlane kernel = KernelOf({BuiltInApertureNames()[blades - 1], 0, 0, 2, 0, legacy});
            const double area = 40 * 40 * blades * std::sin(2 * std::numbers::pi / blades) / 2;
            for (int x = -18; x <= 36; ++x)
                ASSERT_NEAR(kernel(x, 0) * area, 1, 0.01) << blades << " blades at " << x;
        }
    }
}

TEST(Aperture, ShapesPointTheRightWay)
{
    const FloatPlane heart = KernelOf({"Internal&Heart"});
    EXPECT_GT(heart.ValueAt(16, -28), 0);
    EXPECT_EQ(heart.ValueAt(0, -28), 0);
    EXPECT_EQ(heart.ValueAt(16, 28), 0);

    EXPECT_GT(KernelOf({"Internal&3 Blades"}).ValueAt(36, 0), 0);
    EXPECT_GT(KernelOf({"Internal&3 Blades", 0, 90}).ValueAt(0, -36), 0);
    EXPECT_EQ(KernelOf({"Internal&3 Blades", 0, -90}).ValueAt(0, 36), 0);

    EXPECT_GT(KernelOf({"Internal&3 Blades", 100}).ValueAt(-38, 0), 0);
    EXPECT_EQ(KernelOf({"Internal&3 Blades", -100}).ValueAt(-4, 0), 0);

    const FloatPlane streak = KernelOf({.shapeName = "", .zoomPercent = 100}, 10, std::numbers::pi_v<float> / 4);
    EXPECT_GT(streak.ValueAt(30, -30), 0);
    EXPECT_EQ(streak.ValueAt(10, 10), 0);
    EXPECT_EQ(KernelBoundingSize(10, 2, 0.1F, 1, 0), Vector2(22, 11));
}

TEST(Aperture, CreamySoftensTheEdgeAndItsOppositeHollowsTheInside)
{
    const FloatPlane soft = KernelOf({.shapeName = "Internal&Circle", .creamyPercent = 50});
    EXPECT_FLOAT_EQ(soft(19, 0), soft(0, 0));
    EXPECT_NEAR(soft(40, 0) / soft(0, 0), 0.5, 0.001);

    for (const char* name : {"Internal&Circle", "Internal&11 Blades"}) {
        const FloatPlane ring = KernelOf({.shapeName = name, .creamyPercent = -40});
        EXPECT_NEAR(ring(14, 0) / ring(36, 0), 0.6, 0.001);
        EXPECT_FLOAT_EQ(ring(18, 0), ring(36, 0));
    }
    EXPECT_EQ(KernelOf({}, 0).rect, IntRect(0, 0, 1, 1));
}

TEST(BlurLevels, FollowTheFocusMapAndEndSharp)
{
    FloatPlane map({0, 0, 1000, 4});
    map.Fill(1);
    EXPECT_EQ(BuildLevels(map, 30, 1), std::vector{1.F});
    map.Fill(0);
    EXPECT_EQ(BuildLevels(map, 30, 1), (std::vector{0.F, 1.F}));
    EXPECT_EQ(BuildLevels(map, 0.3F, 1), std::vector{0.F});

    for (int x = 0; x < 1000; ++x)
        map.Fill(float(x) / 999, {x, 0, x + 1, 4});
    const std::vector<float> levels = BuildLevels(map, 5000, 1);
    EXPECT_TRUE(std::ranges::is_sorted(levels));
    EXPECT_GT(levels.size(), 85U);
    EXPECT_LE(levels.size(), 257U);
}

TEST(BlurLevels, AreTheSameWhetherOneThreadOrManyTakeTheMap)
{
    // Taller than the rows that threads take at a time, with runs of every length and sums that rounding would show.
    FloatPlane map({0, 0, 301, 777});
    std::uint32_t state = 12345;
    for (int y = 0; y < 777; ++y) {
        for (int x = 0; x < 301;) {
            state = state * 1664525U + 1013904223U;
            const float focus = float(state >> 8) / float(1 << 24) * 1.2F - 0.1F;
            for (int end = std::min(301, x + 1 + int(state % 5)); x < end; ++x)
                map(x, y) = focus;
        }
    }
    const std::vector<float> alone = BuildLevels(map, 80, 1, 1);
    ASSERT_GT(alone.size(), 20U);
    for (const int threads : {2, 7, 16})
        EXPECT_EQ(BuildLevels(map, 80, 1, threads), alone) << threads;
}

TEST(FBMField, KeepsTheStrongOctavesAndItsAmplitude)
{
    EXPECT_EQ(FBMField({}, 0.1F).OctaveWeights().size(), 2U);

    const FBMField field({.amplitude = 0.1F}, 0.65F);
    ASSERT_EQ(field.OctaveWeights().size(), 5U);
    EXPECT_NEAR(field.OctaveWeights().front(), 0.5266, 1e-4);
    EXPECT_NEAR(field.OctaveWeights().back(), 0.0940, 1e-4);

    float largest = 0;
    for (int x = 0; x < 2000; ++x)
        largest = std::max(largest, std::abs(field.Sample({float(x), 3})));
    EXPECT_GT(largest, 0.05F);
    EXPECT_LE(largest, 0.1F);
}

TEST(FBMField, SamplesARowAsItSamplesEachOfItsPixels)
{
    // Cells narrower than a pixel, a few pixels wide and far wider, on rows that start anywhere.
    for (const float cell : {0.3F, 3.6F, 36.F}) {
        const FBMField field({.seed = 7, .cellSize = {cell, cell}, .amplitude = 0.2F, .quinticFade = true}, 0.65F);
        for (const auto& [left, y] : {std::pair(0, 0), {-37, 5}, {1001, 4093}}) {
            std::vector<float> row(300);
            field.SampleRow(left, y, row);
            for (int i = 0; i < std::ssize(row); ++i)
                ASSERT_EQ(row[i], field.Sample({float(left + i), float(y)})) << cell << " at " << left + i << ", " << y;
        }
    }
}
