#include "FrameworkLib/params/MediaParams.h"
#include "look/filter/LookKeys.h"
#include "look/pipeline/GenerateDepthMapRenderStage.h"

#include <gtest/gtest.h>

namespace {

constexpr IntRect kImage(0, 0, 40, 30);

/// Keeps every value it is given.
class RecordingSink final : public ProgressUpdateSink {
public:
    void SetProgress(double fraction) override { values.push_back(fraction); }
    std::vector<double> values;
};

/// Counts the questions, and answers yes from the `abortAt`th on.
class CountingAbortTester final : public AbortTester {
public:
    explicit CountingAbortTester(int abortAt = 0) : m_abortAt(abortAt) {}
    bool IsAborted() const override { return ++asked == m_abortAt; }
    mutable int asked = 0;

private:
    int m_abortAt;
};

/// One strip of the focus map, drawn by its own task with the task's share of progress at 0.5 to 1 of the root.
struct FocusMapTask {
    explicit FocusMapTask(const AbortTester& abortTester)
    {
        SingleChannelImage<std::uint8_t> mask(kImage);
        mask.Fill(255);
        context.selectionMask = std::make_shared<OVImageBuffer>(mask);
        context.targetRect = context.imageRect = kImage;
        params.SetValue(Key::BokehZoom, 40);
        data.depthMap = std::make_shared<FloatPlane>(kImage);
        context.params = &params;
        context.abortTester = &abortTester;

        const RenderTaskList tasks = stage.CreateTasks(1, context);
        EXPECT_EQ(tasks.size(), 1U);
        task = tasks.front();
        task->SetProgressSink(std::make_shared<ProgressRange>(&root, 0.5, 1));
    }

    MediaParams params;
    RenderBlockContext context;
    LookRenderData data;
    std::shared_ptr<LensBlurRecord> record = std::make_shared<LensBlurRecord>();
    GenerateDepthMapRenderStage stage{data, record};
    std::shared_ptr<RenderStageTask> task;
    RecordingSink root;
};

} // namespace

TEST(FocusMapStage, ReportsEachStepOfItsStripAndAsksAboutCancellationBetweenThem)
{
    // 0 on the task's share; then 0, 0.5 and 1 over its first 0.8: the mask, the regions and both done; then the end.
    const std::vector<double> steps{0.5, 0.5, 0.7, 0.9, 1};
    const CountingAbortTester never;
    FocusMapTask whole(never);
    whole.task->Run();
    EXPECT_EQ(whole.root.values, steps);
    EXPECT_EQ(never.asked, 5);
    EXPECT_EQ((*whole.data.depthMap)(20, 15), 1.F);
    EXPECT_GT(whole.data.blurCentroidSamples.front().sumWeight, 0);

    // A cancellation at any of the five questions leaves at once, with what was reported before it.
    const std::size_t reportedBefore[] = {1, 2, 3, 4, 4};
    for (int question = 1; question <= 5; ++question) {
        const CountingAbortTester cancelling(question);
        FocusMapTask cancelled(cancelling);
        EXPECT_THROW(cancelled.task->Run(), RenderAbortException) << question;
        EXPECT_EQ(cancelling.asked, question);
        EXPECT_EQ(cancelled.root.values,
                  std::vector(steps.begin(), steps.begin() + std::ptrdiff_t(reportedBefore[question - 1])))
            << question;
    }
}
