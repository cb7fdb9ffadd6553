#include "look/pipeline/BlurRenderStage.h"
#include "look/pipeline/LookPipelineFixture.h"

#include <gmock/gmock.h>

#include <mutex>

namespace {

/// Keeps every value it is given, from any thread.
class ProgressRecord final : public ProgressUpdateSink {
public:
    void SetProgress(double fraction) override
    {
        const std::lock_guard lock(m_mutex);
        values.push_back(fraction);
    }

    std::vector<double> values;

private:
    std::mutex m_mutex;
};

std::shared_ptr<OVImageBuffer> SelectAll(const IntRect& rect)
{
    SingleChannelImage<std::uint8_t> mask(rect);
    mask.Fill(255);
    return std::make_shared<OVImageBuffer>(mask);
}

/// A render of a picture as one block and one part, stage by stage up to the lens blur, which reports its progress on
/// a record of its own. The blurred planes are left in the look's record.
struct BlurRun {
    explicit BlurRun(RenderJob& job)
    {
        job.params.SetValue(Key::InputOrientation, job.orientation);
        context.sourceRect = context.sourceRectCopy = job.sourceRect;
        context.regionRect = job.regionRect;
        context.imageRect = job.imageRect;
        context.targetRect = context.orientedTargetRect = context.scaledRegionRect = job.targetRect;
        context.selectionMask = job.selectionMask;
        context.params = &job.params;
        context.abortTester = &neverAborted;
        context.requestKind = job.requestKind;
        context.outputView =
            std::make_shared<OVImageBuffer>(job.source->organization, job.targetRect, job.source->bytesPerChannel);

        const RenderPipeline::StageList stages = pipeline.BuildStages(job.params);
        IntRect needed = job.targetRect;
        Vector2<int> clipSize = job.targetRect.Size();
        for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage)
            needed = (*stage)->InputRectFor(needed, context.scaledRegionRect, context, clipSize);
        context.inputView = std::make_shared<OVImageBuffer>(*job.source, needed.Intersection(job.source->rect));

        for (const auto& stage : stages) {
            const bool blur = dynamic_cast<BlurRenderStage*>(stage.get()) != nullptr;
            const auto sink =
                blur ? std::make_shared<ProgressRange>(&blurProgress, 0, 1) : std::make_shared<ProgressRange>();
            const RenderTaskList tasks = stage->CreateTasks(1, context);
            for (const auto& task : tasks)
                task->SetProgressSink(sink);
            EXPECT_EQ(RunRenderTasks(tasks).code, OVResult::Success);
            if (blur)
                return;
        }
        ADD_FAILURE() << "no lens blur";
    }

    const LookRenderData& Data() const { return pipeline.LookData(); }

    DummyAbortTester neverAborted;
    VelumineRenderPipeline pipeline{0};
    RenderBlockContext context;
    ProgressRecord blurProgress;
};

using BlurStage = LookPipeline;

} // namespace

TEST_F(BlurStage, AnInvisibleBlurCopiesTheSourceOverAllOfTheBlursRange)
{
    // A diagonal of 50 pixels at amount 1 blurs by a fortieth of a pixel. Of the task: the preparation up to 0.05, the
    // kernels' 5 % of the blur's range, a third of the rest for each channel copied, with a selection too; then the
    // grain over its rows, when there is any.
    const Picture picture = MakePicture(40, 30);
    constexpr double kGrainStart = double(0.9F);
    for (const bool selection : {false, true}) {
        for (const int grain : {0, 1}) {
            RenderJob job = Job(picture, FilterMode::ColorFilm,
                                {{Key::BokehAmount, 1}, {Key::BokehGrainStrength, grain}, {Key::SmoothBlending, 100}});
            if (selection)
                job.selectionMask = SelectAll(picture.rect);
            BlurRun run(job);

            const double end = grain > 0 ? kGrainStart : 1;
            const double copies = 0.05 + 0.05 * (end - 0.05);
            std::vector<double> expected{0.005, 0.045, 0.05, copies};
            if (selection) {
                for (int channel = 1; channel <= 3; ++channel)
                    expected.push_back(copies + (end - copies) * channel / 3);
            } else {
                expected.push_back(end);
            }
            if (grain > 0) {
                for (int row = 0; row < 30; ++row)
                    expected.push_back(end + (1 - end) * row / 29);
            }
            expected.push_back(1);

            // Without a selection each channel has a task, side by side, each telling the same values in turn.
            const auto told = [&](const std::vector<double>& all) {
                std::vector<double> values;
                for (const double value : all) {
                    if (selection || std::ranges::find(values, value) == values.end())
                        values.push_back(value);
                }
                return values;
            };
            EXPECT_THAT(told(run.blurProgress.values), testing::Pointwise(testing::DoubleNear(1e-9), told(expected)))
                << "selection " << selection << ", grain " << grain;
        }
    }
}

TEST_F(BlurStage, ABlurredSelectionReportsItsConvolutionSofteningAndGrainInTurn)
{
    // The blur's range ends at 0.9 for the grain; of it, the convolution ends at 90 % and the softening takes the rest.
    RenderJob job = Job(MakePicture(40, 30), FilterMode::ColorFilm,
                        {{Key::BokehAmount, 100}, {Key::BokehGrainStrength, 50}, {Key::SmoothBlending, 100}});
    job.selectionMask = SelectAll(job.source->rect);
    BlurRun run(job);
    const std::vector<double>& values = run.blurProgress.values;
    ASSERT_THAT(values, testing::SizeIs(testing::Gt(40)));
    EXPECT_TRUE(std::ranges::is_sorted(values)) << testing::PrintToString(values);

    constexpr double kGrainStart = double(0.9F);
    const double softeningStart = 0.05 + (kGrainStart - 0.05) * 0.9;
    const auto within = [&](double from, double to) {
        return std::ranges::count_if(values, [&](double v) { return v > from + 1e-9 && v < to - 1e-9; });
    };
    EXPECT_GT(within(0.05, softeningStart), 0);
    EXPECT_GT(within(softeningStart, kGrainStart), 0);
    EXPECT_EQ(within(kGrainStart, 1), 28); // The rows of grain between the first and the last.
    EXPECT_EQ(values.back(), 1);
}
