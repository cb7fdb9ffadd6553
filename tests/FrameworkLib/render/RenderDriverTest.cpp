/*
 * Runs RenderInBlocks and RenderFilterImage with scripted pipelines and checks what reaches the
 * stages and what comes back. A test puts lambdas into a ScriptedPipeline, which makes a stage of
 * each list and a task of each lambda; the driver passes them block contexts, and they note what
 * they saw in the test's local variables. The pipeline factory is shared by the whole program, so
 * tests that set it clear it at their end, also because some factories refer to locals. The last
 * tests check tile tasks, the kind asked of the factory and the block side for a given memory.
 */
#include "FrameworkLib/render/BlockSize.h"
#include "FrameworkLib/render/FilterRender.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using Work = std::function<void(const RenderBlockContext&, ProgressUpdateSink&)>;

/// Makes one task of each piece of work.
struct ScriptedStage : RenderStage {
    explicit ScriptedStage(std::vector<Work> works, int inputMargin = 0) : script(std::move(works)), margin(inputMargin)
    {}

    RenderTaskList CreateTasks(int, const RenderBlockContext& context) override
    {
        RenderTaskList tasks;
        // The lambda refers to the work in script and to the caller's context, so the stage and
        // that context have to outlive the tasks, and script must not change meanwhile.
        for (const Work& work : script)
            tasks.push_back(MakeRenderTask(context, [&](ProgressUpdateSink& progress) { work(context, progress); }));
        return tasks;
    }

    IntRect InputRectFor(const IntRect& output, const IntRect&, const RenderBlockContext&, Vector2<int>&) const override
    {
        // The margin is added without regard to the frame, so the result can reach outside the
        // source; cutting it back is left to the driver.
        return output.Expanded(margin);
    }

    bool HandsOverFinishedParts() const override { return handsOver; }

    std::vector<Work> script;
    int margin;
    bool handsOver = false;
};

struct ScriptedPipeline : RenderPipeline {
    void Add(std::vector<Work> works, int margin = 0)
    {
        stages.push_back(std::make_shared<ScriptedStage>(std::move(works), margin));
    }

    // Gives out the same stage objects at each call, so a test can still change a stage between
    // Add and the render.
    StageList BuildStages(const MediaParams&) override
    {
        calls.push_back("build");
        return stages;
    }

    void Reset(bool resetStages) override { calls.push_back(resetStages ? "reset" : "keep"); }

    std::vector<IntRect> SplitIntoBlocks(const IntRect& area, const MediaParams&) const override
    {
        return blocks.empty() ? std::vector{area} : blocks;
    }

    bool RendersInPlace(const MediaParams&) const override { return inPlace; }

    StageList stages;
    std::vector<IntRect> blocks;
    bool inPlace = false;
    std::vector<std::string> calls;
};

RenderJob SmallJob()
{
    const IntRect frame(0, 0, 40, 10);
    RenderJob job;
    job.SetFrames(frame, frame);
    job.source = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(), frame, 2);
    return job;
}

// The exception is copied with its static type. The text "odd" decays to const char*, which stands
// for an exception outside std::exception.
Work Throwing(auto exception)
{
    return [exception](const RenderBlockContext&, ProgressUpdateSink&) { throw exception; };
}

TEST(RenderDriver, KeepsTheGravestFailureOfAStageAndGoesNoFurther)
{
    const Work fine = [](const RenderBlockContext&, ProgressUpdateSink&) {};
    const Work aborted = Throwing(RenderAbortException());
    const Work failed = Throwing(RenderException());
    const Work exhausted = Throwing(std::bad_alloc());

    // The gravest failure wins wherever it stands in the list: RenderException gives -1 though an
    // abort follows it, and bad_alloc gives -108 from between an abort and a failure. A stage
    // without tasks succeeds with 0.
    const std::pair<std::vector<Work>, int> cases[] = {
        {{}, 0},        {{fine, aborted}, 1},    {{failed, aborted}, -1},
        {{failed}, -1}, {{Throwing("odd")}, -1}, {{aborted, exhausted, failed}, -108},
    };
    for (const auto& [works, code] : cases) {
        bool wentOn = false;
        ScriptedPipeline pipeline;
        pipeline.Add(works);
        pipeline.Add({[&](const RenderBlockContext&, ProgressUpdateSink&) { wentOn = true; }});

        RenderJob job = SmallJob();
        EXPECT_EQ(RenderInBlocks(job, pipeline).code, code);
        EXPECT_EQ(wentOn, code == 0);
    }
}

TEST(RenderDriver, WeighsBlocksByAreaAndNeverReportsLessThanBefore)
{
    struct Recorder : ProgressAbortDelegate {
        void SetProgress(double fraction) override { values.push_back(fraction); }
        std::vector<double> values;
    };
    const auto recorder = std::make_shared<Recorder>();

    ScriptedPipeline pipeline;
    pipeline.blocks = {{0, 0, 30, 10}, {30, 0, 40, 10}};
    pipeline.Add({});
    pipeline.Add({[](const RenderBlockContext&, ProgressUpdateSink& progress) {
        for (const double fraction : {0.0, 1.0, 0.5})
            progress.SetProgress(fraction);
    }});

    RenderJob job = SmallJob();
    job.delegate = recorder;
    ASSERT_TRUE(RenderInBlocks(job, pipeline).Succeeded());
    // Areas of 300 and 100 weigh the blocks 0.75 and 0.25, and each of the two stages takes half
    // of that. The empty first stage moves the first block to 0.375 without a report of its own.
    // The fractions 0, 1 and 0.5 then give 0.375, 0.75 and 0.5625, the last raised to the 0.75
    // already reported. The second block's reports start from 0.75 + 0.125 = 0.875. These are
    // exact binary fractions, so doubles can be compared for equality.
    EXPECT_EQ(recorder->values, (std::vector{0.375, 0.75, 0.75, 0.875, 1.0, 1.0}));
}

TEST(RenderDriver, GivesABlockTheMarginsOfAllStagesAsFarAsTheSourceGoes)
{
    IntRect input;
    ScriptedPipeline pipeline;
    pipeline.blocks = {{10, 0, 20, 8}};
    pipeline.Add({}, 2);
    pipeline.Add({[&](const RenderBlockContext& context, ProgressUpdateSink&) { input = context.inputView->rect; }}, 3);

    RenderJob job = SmallJob();
    ASSERT_TRUE(RenderInBlocks(job, pipeline).Succeeded());
    // The margins add up to 2 + 3 = 5, which turns columns 10 to 20 into 5 to 25 and rows 0 to 8
    // into -5 to 13; the rows are then cut to the source's 0 to 10.
    EXPECT_EQ(input, IntRect(5, 0, 25, 10));
    EXPECT_EQ(job.output->rect, job.source->rect);
}

TEST(RenderDriver, HandsOverEachPartOfTheOutputOnceTheLastStageHasWrittenIt)
{
    // The first stage writes 1 over its block, the last 2 over each half of it, handing the halves over if it says so.
    const auto fill = [](OVImageBuffer view, const IntRect& area, std::uint16_t value) {
        // The view is a copy that shares its pixels with the original, so the writes arrive in the
        // output. A row holds Width() * pixelStep samples, hence the count for fill_n.
        for (int y = area.top; y < area.bottom; ++y)
            std::fill_n(view.At<std::uint16_t>(area.left, y), area.Width() * view.pixelStep, value);
    };
    const Work first = [&](const RenderBlockContext& context, ProgressUpdateSink&) {
        // An earlier stage gets no callback even if the last one hands over parts, since its
        // pixels are not final.
        EXPECT_EQ(context.partFinished, nullptr);
        fill(*context.outputView, context.outputView->rect, 1);
    };
    const auto half = [&](bool upper) {
        return [&, upper](const RenderBlockContext& context, ProgressUpdateSink&) {
            // For rows 0 to 10 the middle is 5: one task writes rows 0 to 5, the other 5 to 10,
            // and they share none.
            IntRect area = context.outputView->rect;
            (upper ? area.bottom : area.top) = (area.top + area.bottom) / 2;
            fill(*context.outputView, area, 2);
            if (context.partFinished)
                (*context.partFinished)(OVImageBuffer(*context.outputView, area));
        };
    };
    for (const bool handsOver : {true, false}) {
        ScriptedPipeline pipeline;
        pipeline.blocks = {{0, 0, 30, 10}, {30, 0, 40, 10}};
        pipeline.Add({first});
        pipeline.Add({half(true), half(false)});
        static_cast<ScriptedStage&>(*pipeline.stages.back()).handsOver = handsOver;

        std::mutex mutex;
        std::vector<IntRect> parts;
        RenderJob job = SmallJob();
        job.partCount = 2;
        job.partFinished = [&](const OVImageBuffer& part) {
            // Tasks may report from several threads and in any order, so the list is guarded here
            // and sorted before the comparison.
            const std::lock_guard lock(mutex);
            parts.push_back(part.rect);
            // A part handed over too early would still hold 1s from the first stage, and the count
            // of 2s would fall short of the row.
            for (int y = part.rect.top; y < part.rect.bottom; ++y)
                EXPECT_EQ(std::ranges::count(part.Row<std::uint16_t>(y), 2), part.Width() * part.pixelStep);
        };
        ASSERT_TRUE(RenderInBlocks(job, pipeline).Succeeded());
        std::ranges::sort(parts, {}, [](const IntRect& rect) { return std::pair(rect.left, rect.top); });
        const std::vector<IntRect> halves{{0, 0, 30, 5}, {0, 5, 30, 10}, {30, 0, 40, 5}, {30, 5, 40, 10}};
        const std::vector<IntRect> blocks{{0, 0, 30, 10}, {30, 0, 40, 10}};
        // With handsOver set, the stage reports two halves for each of the two blocks. Otherwise
        // the context has no callback, and the driver reports each block whole.
        EXPECT_EQ(parts, handsOver ? halves : blocks);
    }
}

TEST(RenderDriver, AFilterRenderWithoutAPipelineOrASourceFails)
{
    OVResult result;
    // No factory is set at this point, so there is no pipeline, and the failure shows both in the
    // empty return value and in result.
    EXPECT_FALSE(RenderFilterImage(SmallJob(), {0, 0, 4, 4}, &result));
    EXPECT_EQ(result.code, OVResult::Failure);

    SetRenderPipelineFactory([](int) { return std::make_shared<ScriptedPipeline>(); });
    EXPECT_TRUE(RenderFilterImage(SmallJob(), {0, 0, 4, 4}));
    EXPECT_FALSE(RenderFilterImage({}, {0, 0, 4, 4}));
    SetRenderPipelineFactory({});
}

TEST(RenderDriver, AFilterRenderOverwritesOnlyASourceThatNobodyElseSees)
{
    // Writes 7 over the output, and notes whether it was told that the output is the input.
    bool toldInPlace = false;
    const auto pipeline = std::make_shared<ScriptedPipeline>();
    pipeline->Add({[&](const RenderBlockContext& context, ProgressUpdateSink&) {
        toldInPlace = context.inPlace;
        for (int y = context.outputView->rect.top; y < context.outputView->rect.bottom; ++y)
            std::ranges::fill(context.outputView->Row<std::uint16_t>(y), 7);
    }});
    // The factory gives out this one pipeline each time, so the inPlace set in the loop below
    // applies to the next render.
    SetRenderPipelineFactory([&](int) { return pipeline; });

    struct Case {
        const char* name;
        bool allowed;
        bool inPlace;
        /// Changes the job; what it returns lives through the render.
        std::function<std::shared_ptr<void>(RenderJob&)> change;
    };
    const auto nothing = [](RenderJob&) { return std::shared_ptr<void>(); };
    // Writing in place takes three things together: the pipeline allows it, nobody else holds the
    // buffer or its pixels, and the target has the source's size. Each case after the first takes
    // one of them away.
    const Case cases[] = {
        {"alone", true, true, nothing},
        {"not allowed", false, false, nothing},
        {"a view", true, false,
         [](RenderJob& job) { return std::make_shared<OVImageBuffer>(*job.source, job.sourceRect); }},
        {"another holder", true, false, [](RenderJob& job) { return std::shared_ptr<void>(job.source); }},
        {"scaled", true, false, [](RenderJob& job) {
             job.targetRect = {0, 0, 20, 5};
             return std::shared_ptr<void>();
         }}};
    for (const Case& test : cases) {
        pipeline->inPlace = test.allowed;
        RenderJob job = SmallJob();
        std::ranges::fill(job.source->Row<std::uint16_t>(0), 1);
        // A borrowed view does not count as a holder, as the case "alone" shows. It keeps the data
        // pointer for comparison after the job has been moved away.
        const OVImageBuffer source = job.source->BorrowedView(job.source->rect);
        const std::shared_ptr<void> kept = test.change(job);
        const auto output = RenderFilterImage(std::move(job), source.rect);
        ASSERT_TRUE(output) << test.name;
        EXPECT_EQ(*output->At<std::uint16_t>(0, 0), 7) << test.name;
        EXPECT_EQ(output->data == source.data, test.inPlace) << test.name;
        EXPECT_EQ(toldInPlace, test.inPlace) << test.name;
        // If kept is empty, the old pixels may be gone by now, so they are read only while kept
        // holds them.
        if (kept) {
            // Whoever else holds the pixels sees them as they were.
            EXPECT_EQ(*source.At<std::uint16_t>(0, 0), 1) << test.name;
        }
    }
    SetRenderPipelineFactory({});
}

TEST(RenderDriver, HandsTheJobsRequestToThePipelineAndTheStages)
{
    const IntRect frame(0, 0, 40, 10);
    MediaParams params;
    params.SetValue(Key::RandomSeed, 3);
    const auto withAlpha = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(true), frame, 2);
    // The 6 ends up as the InputOrientation parameter beside the seed already in params; 17
    // arrives as auxValue and 4 as requestKind.
    RenderJob job(nullptr, 6, 2, params, true, true, false, frame, {0, 0, 20, 10}, frame, {0, 0, 20, 5}, 17, 4,
                  withAlpha, nullptr, nullptr);
    EXPECT_EQ(GetParamInt(job.params, Key::InputOrientation), 6);
    EXPECT_EQ(GetParamInt(job.params, Key::RandomSeed), 3);

    RenderBlockContext seen;
    ScriptedPipeline pipeline;
    pipeline.Add({[&](const RenderBlockContext& context, ProgressUpdateSink&) { seen = context; }});
    ASSERT_TRUE(RenderInBlocks(job, pipeline).Succeeded());
    EXPECT_EQ(pipeline.calls, (std::vector<std::string>{"keep", "build"}));
    EXPECT_EQ(seen.sourceRectCopy, frame);
    EXPECT_TRUE(seen.alphaRequested);
    EXPECT_TRUE(seen.auxFlag);
    EXPECT_EQ(seen.auxValue, 17);
    EXPECT_EQ(seen.requestKind, 4);
    EXPECT_EQ(seen.partCount, 2);

    // Alpha is requested in vain of a source without it; a job put together field by field has its stages built afresh.
    RenderJob plain = SmallJob();
    plain.alphaRequested = true;
    pipeline.calls.clear();
    ASSERT_TRUE(RenderInBlocks(plain, pipeline).Succeeded());
    EXPECT_FALSE(seen.alphaRequested);
    EXPECT_EQ(pipeline.calls, (std::vector<std::string>{"reset", "build"}));
}

TEST(RenderDriver, TileTasksKnowTheirPieceAndHowManyPiecesThereAre)
{
    RenderBlockContext context;
    context.outputView = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(), IntRect(0, 0, 3, 1), 2);
    std::vector<IntRect> worked;
    const RenderTaskList tasks =
        MakeTileTasks(5, context, [&](OVImageBuffer& tile, ProgressUpdateSink&) { worked.push_back(tile.rect); });

    // Five pieces of a row of three pixels: some are empty and get no task, but count.
    const std::vector<IntRect> pieces = context.outputView->rect.DivideIntoSquares(5);
    ASSERT_EQ(pieces.size(), 5u);
    std::vector<IntRect> nonEmpty;
    std::ranges::copy_if(pieces, std::back_inserter(nonEmpty), [](const IntRect& piece) { return !piece.IsEmpty(); });
    ASSERT_EQ(tasks.size(), nonEmpty.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& task = dynamic_cast<const TileRenderStageTask&>(*tasks[i]);
        // The index runs over the tasks made, without gaps for empty pieces, whereas the count
        // includes those pieces.
        EXPECT_EQ(task.tileIndex, int(i));
        EXPECT_EQ(task.tileCount, 5);
        EXPECT_EQ(task.tile->rect, nonEmpty[i]);
        // Equal addresses show that a tile is a view into the output and not a copy.
        EXPECT_EQ(task.tile->data, context.outputView->At<std::uint8_t>(nonEmpty[i].left, 0));
    }
    EXPECT_TRUE(RunRenderTasks(tasks).Succeeded());
    EXPECT_EQ(worked.size(), nonEmpty.size());
}

TEST(RenderDriver, APipelineIsMadeForItsKind)
{
    std::vector<int> kinds;
    SetRenderPipelineFactory([&](int kind) {
        kinds.push_back(kind);
        return kind == kLookPipelineKind ? std::make_shared<ScriptedPipeline>() : nullptr;
    });
    EXPECT_TRUE(RenderFilterImage(SmallJob(), {0, 0, 4, 4}));
    EXPECT_FALSE(CreateRenderPipeline(0));
    // A filter render asks for kLookPipelineKind, which is 100. The direct call passes its 0 on,
    // and the null from the factory comes back as null.
    EXPECT_EQ(kinds, (std::vector{100, 0}));
    SetRenderPipelineFactory({});
}

TEST(BlockSize, FollowsMemoryAndThePreferenceForSpeed)
{
    const auto side = [](float speed, std::uint64_t megabytes) {
        return BlockSideForMemory(2000, 395, speed, 0.1F, 0.75F, megabytes << 20);
    };
    // The area follows the memory, so the side grows with its square root: from speed 0 to 1 by
    // 2.74, the root of 0.75 / 0.1, and about twofold from 8192 to 32768 megabytes. With 64
    // megabytes that rule would give about 255, yet the side stays at 512. The sides here are
    // multiples of 16.
    EXPECT_EQ(side(0, 8192), 2880);
    EXPECT_EQ(side(0.5F, 8192), 5952);
    EXPECT_EQ(side(1, 8192), 7888);
    EXPECT_EQ(side(0.5F, 32768), 11888);
    EXPECT_EQ(side(0, 64), 512);
}

} // namespace
