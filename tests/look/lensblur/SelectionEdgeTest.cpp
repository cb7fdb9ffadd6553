#include "look/lensblur/SelectionEdge.h"
#include "look/lensblur/BlurGrain.h"

#include <gtest/gtest.h>

namespace {

struct RecordedProgress final : ProgressUpdateSink {
    void SetProgress(double fraction) override { reports.push_back(fraction); }
    std::vector<double> reports;
};

} // namespace

TEST(SelectionEdge, ReportsAStepForTheBandAndForEachPassOverEachPlaneThenTheEnd)
{
    const IntRect rect{0, 0, 24, 16};
    FloatPlane mask = MakeFloatPlane(rect);
    mask.Fill(0);
    mask.Fill(1, {0, 0, 12, 16});
    for (const int planeCount : {1, 3}) {
        FloatPlanes planes = MakeFloatPlanes(planeCount, rect);
        for (FloatPlane& plane : planes)
            plane.Fill(0.25F);
        RecordedProgress progress;
        SoftenSelectionEdge(planes, mask, 1, 2.2F, progress, DummyAbortTester());

        // 1 / (3n + 2) a step: two for the band, three for each plane, and a last report of 1.
        const int steps = 3 * planeCount + 2;
        ASSERT_EQ(std::ssize(progress.reports), steps + 1) << planeCount;
        for (int i = 0; i < steps; ++i)
            EXPECT_NEAR(progress.reports[i], double(i + 1) / steps, 1e-12) << planeCount;
        EXPECT_EQ(progress.reports.back(), 1);
        // A flat picture stays flat, with or without its edge softened.
        EXPECT_NEAR(planes.back()(20, 8), 0.25F, 1e-5);
    }
}

TEST(BlurGrain, ReportsTheShareOfRowsDone)
{
    const IntRect rect{0, 10, 4, 15};
    FloatPlane grain = MakeFloatPlane(rect);
    grain.Fill(0);
    FloatPlanes colours = MakeFloatPlanes(1, rect);
    colours[0].Fill(0.5F);
    RecordedProgress progress;
    ApplyBlurGrain(colours, grain, 2.2F, progress, DummyAbortTester());
    EXPECT_EQ(progress.reports, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}
