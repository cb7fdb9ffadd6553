/*
 * Checks interpolation, turned copies and edge-following blur on planes of a few bytes, small
 * enough to work out each expected value by hand. PlaneOf builds a plane from rows of numbers, and
 * Samples reads one row back for comparison. The blur changes its plane in place, so each
 * threshold gets a fresh one.
 */
#include "ovlib/TestImages.h"
#include "ovlib/resample/AnisotropicBlur.h"
#include "ovlib/resample/Interpolate.h"
#include "ovlib/resample/RotatedCopy.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace OVImageUtils;
using testing::ElementsAre;

namespace {

using Plane = SingleChannelImage<std::uint8_t>;

Plane PlaneOf(const std::vector<std::vector<std::uint8_t>>& rows)
{
    Plane plane(IntRect(0, 0, int(rows[0].size()), int(rows.size())));
    for (int y = 0; y < plane.Height(); ++y)
        std::ranges::copy(rows[y], plane.At(0, y));
    return plane;
}

} // namespace

TEST(Interpolate, TruncatesAndFadesIntoTheOutsideValue)
{
    Plane plane = PlaneOf({{100, 201}});
    plane.outsideValue = 20;
    // At 0.5 the mean 150.5 is cut to 150; at -0.5 the outside value 20 and 100 meet halfway at
    // 60.
    for (const auto& [x, expected] : {std::pair(0.5, 150), {1, 201}, {-0.5, 60}, {1e300, 20}})
        EXPECT_EQ(OVInterpolate::Interpolate(plane, {x, 0}), expected) << x;
}

TEST(RotatedCopy, HoldsTheTurnedPictureInAFrame)
{
    const Plane source = PlaneOf({{10, 20, 30}, {40, 50, 60}});
    const Plane exact = CreateRotatedCopy({{0, -1, 1, 0}, {0, 1, -1, 0}}, source.rect, source);
    // Turned, the 3 x 2 source spans -2 to 0 across and 0 to 3 down; three more pixels on each
    // side give this frame.
    EXPECT_EQ(exact.rect, IntRect(-5, -3, 3, 6));
    EXPECT_THAT(Samples(exact, 2), ElementsAre(0, 0, 0, 0, 60, 30, 0, 0));

    const Plane turned = CreateRotatedCopy(RotationTransform::FromAngle(std::numbers::pi / 2), source.rect, source);
    EXPECT_NEAR(turned(-1, 2), 60, 1);
}

TEST(AnisotropicBlur, SmoothsAlongAnEdgeButNeverAcrossIt)
{
    const auto blurredMiddleRow = [](double threshold) {
        Plane plane = PlaneOf({{0, 30, 255, 255}, {0, 120, 255, 255}, {0, 30, 255, 255}});
        AnisotropicBlur(plane, threshold, DummyAbortTester(), {});
        return Samples(plane, 1);
    };
    // 60 is the mean of 30, 120 and 30 down the column.
    EXPECT_THAT(blurredMiddleRow(0.5), ElementsAre(0, 60, 255, 255));
    EXPECT_THAT(blurredMiddleRow(0), ElementsAre(0, 60, 255, 255));
    EXPECT_THAT(blurredMiddleRow(0.71), ElementsAre(0, 120, 255, 255));
}

TEST(AnisotropicBlur, ReportsEachRowAndStopsWhenAsked)
{
    Plane plane = PlaneOf({{1}, {2}});
    ProgressRecorder progress;
    ProgressAbortDelegate job;
    AnisotropicBlur(plane, 0, job, {&progress, 0.5, 0.75});
    EXPECT_THAT(progress.reports, ElementsAre(0.625, 0.75));

    job.Abort();
    EXPECT_THROW(AnisotropicBlur(plane, 0, job, {}), RenderAbortException);
}
