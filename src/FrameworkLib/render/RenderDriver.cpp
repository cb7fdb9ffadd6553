/*
 * Runs a render job through a pipeline of stages, block by block. For each block it makes a view
 * of the output, works back through the stages to find the source pixels they need, and then runs
 * the stages in order, each one's tasks finishing before the next one's are created. One context
 * object carries the state of the request and the current block to all stages. Failures travel as
 * exceptions inside and leave the public functions as result codes.
 */
#include "FrameworkLib/render/RenderDriver.h"

#include "FrameworkLib/render/Orientation.h"

#include <mutex>

namespace {

/// Turns the progress of the current block into that of the whole render, which never goes back.
class RenderInBlocksProgress final : public ProgressUpdateSink {
public:
    // An empty area counts as one pixel, so that the block weights never divide by zero.
    RenderInBlocksProgress(ProgressUpdateSink* inner, const IntRect& area)
        : m_inner(inner), m_totalArea(std::max<double>(area.Area(), 1))
    {}

    // Must be called before each block's tasks start, as it changes the base and weight without
    // the lock. With blocks of 600 and 400 pixels, the second one at half its work reports 0.6 +
    // 0.5 * 0.4 = 0.8.
    void NextBlock(const IntRect& block)
    {
        m_base += m_weight;
        m_weight = block.Area() / m_totalArea;
    }

    void SetProgress(double fraction) override
    {
        if (!m_inner)
            return;
        // Reported under the lock, or two tasks could deliver their values in the wrong order.
        const std::lock_guard lock(m_mutex);
        // The highest value so far is the lower bound, so a task that reports late with a smaller
        // fraction repeats that value.
        m_highWater = std::clamp(fraction * m_weight + m_base, m_highWater, 1.0);
        m_inner->SetProgress(m_highWater);
    }

private:
    ProgressUpdateSink* m_inner;
    double m_totalArea;
    double m_base = 0;
    double m_weight = 0;
    double m_highWater = 0;
    std::mutex m_mutex;
};

RenderBlockContext ContextFor(const RenderJob& job)
{
    static const DummyAbortTester neverAborted;
    // Both rectangles are in stored form, hence the code 1, which swaps no axes whatever the job's
    // orientation is.
    const auto [sx, sy] = OrientedScaleFactors(job.sourceRect, job.targetRect, 1);

    RenderBlockContext context;
    context.sourceRect = job.sourceRect;
    context.regionRect = job.regionRect;
    context.imageRect = job.imageRect;
    context.sourceRectCopy = job.sourceRect;
    context.targetRect = job.targetRect;
    context.orientedTargetRect = OrientRect(job.orientation, job.targetRect, job.targetRect);
    context.scaledRegionRect = job.regionRect.ScaledWithRounding(sx, sy);
    context.selectionMask = job.selectionMask;
    context.params = &job.params;
    context.abortTester = job.delegate ? static_cast<const AbortTester*>(job.delegate.get()) : &neverAborted;
    context.inverseMeanScale = 1 / ((sx + sy) / 2);
    context.alphaRequested = job.alphaRequested && job.source->organization.hasAlpha;
    context.requestKind = job.requestKind;
    context.auxValue = job.auxValue;
    context.auxFlag = job.auxFlag;
    context.partCount = std::max(job.partCount, 1);
    context.inPlace = job.output && job.output == job.source;
    // Has to be asked before the block loop, whose views of the source share its pixels.
    context.sourceAlone = !context.inPlace && job.source.use_count() == 1 && job.source->OwnsPixelsAlone();
    return context;
}

/// The source pixels that the block needs, walking back through the margins of all stages.
std::shared_ptr<OVImageBuffer> InputViewFor(const IntRect& block, const OVImageBuffer& source,
                                            const RenderPipeline::StageList& stages, const RenderBlockContext& context)
{
    // Starts from the output block and lets the last stage answer first: what one stage needs as
    // input is what the stage before it must deliver. Each may also replace `clipSize`, which in
    // the end bounds the pixels that the first stage may read.
    IntRect needed = block;
    Vector2<int> clipSize = context.targetRect.Size();
    for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage)
        needed = (*stage)->InputRectFor(needed, context.scaledRegionRect, context, clipSize);
    needed = needed.Intersection({{0, 0}, clipSize}).Intersection(source.rect);
    return needed.IsEmpty() ? nullptr : std::make_shared<OVImageBuffer>(source, needed);
}

void RunStages(const RenderPipeline::StageList& stages, RenderBlockContext& context, ProgressUpdateSink& progress,
               const PartFinished& partFinished)
{
    double totalWeight = 0;
    for (const auto& stage : stages)
        totalWeight += stage->ProgressWeight(context);

    double done = 0;
    for (const auto& stage : stages) {
        // If no stage has any weight, all shares are 0 instead of a division by zero.
        const double share = totalWeight > 0 ? stage->ProgressWeight(context) / totalWeight : 0;
        const auto range = std::make_shared<ProgressRange>(&progress, done, done + share);
        done += share;

        const bool last = stage == stages.back();
        const bool handsOver = last && partFinished && stage->HandsOverFinishedParts();
        // Set before the tasks are created, because a stage looks at it through the context.
        // Either the stage reports its parts or the driver reports the block below, never both.
        context.partFinished = handsOver ? &partFinished : nullptr;
        const RenderTaskList tasks = stage->CreateTasks(context.partCount, context);
        for (const auto& task : tasks)
            task->SetProgressSink(range);
        // A failure throws here, so the later stages of this block and all remaining blocks are
        // skipped.
        RunRenderTasks(tasks).ThrowIfNotSucceeded();
        if (last && partFinished && !handsOver)
            partFinished(*context.outputView);
    }
    context.partFinished = nullptr;
}

void Render(RenderJob& job, RenderPipeline& pipeline)
{
    if (!job.source || job.sourceRect.IsEmpty() || job.targetRect.IsEmpty())
        throw RenderException();

    // A job that was put together field by field has not stored it yet.
    job.params.SetValue(Key::InputOrientation, job.orientation);
    RenderBlockContext context = ContextFor(job);

    IntRect area =
        pipeline.MapOutputRect(context.scaledRegionRect, job.imageRect, job.params, context.inverseMeanScale);
    // An output supplied with the job limits the area to its own rectangle. Otherwise one is made
    // in the layout and sample size of the source.
    if (job.output)
        area.Intersect(job.output->rect);
    else
        job.output = std::make_shared<OVImageBuffer>(job.source->organization, area, job.source->bytesPerChannel);

    pipeline.Reset(job.resetStages);
    const RenderPipeline::StageList stages = pipeline.BuildStages(job.params);
    const std::vector<IntRect> blocks = pipeline.SplitIntoBlocks(area, job.params);
    context.blockCount = static_cast<int>(blocks.size());

    RenderInBlocksProgress progress(job.delegate.get(), area);
    for (const IntRect& block : blocks) {
        progress.NextBlock(block);
        context.outputView = std::make_shared<OVImageBuffer>(*job.output, block);
        // Null if the block needs no source pixels, and the stages still run then, so each must be
        // able to handle a missing input.
        context.inputView = InputViewFor(block, *job.source, stages, context);
        RunStages(stages, context, progress, job.partFinished);
        ++context.blockIndex;
    }
}

} // namespace

OVResult RenderInBlocks(RenderJob& job, RenderPipeline& pipeline)
{
    try {
        return OVResult::Catching([&] { Render(job, pipeline); });
    } catch (...) {
        // Catches what gets past Catching, so no exception leaves this function.
        return OVResult::Failure;
    }
}

// The job is shared: an output made by the first pipeline stays in it, and the later ones write
// into that same buffer. The first failure ends the sequence, and an empty list succeeds.
OVResult RenderThroughPipelines(RenderJob& job, const std::vector<std::shared_ptr<RenderPipeline>>& pipelines)
{
    for (const auto& pipeline : pipelines) {
        if (const OVResult result = RenderInBlocks(job, *pipeline); !result.Succeeded())
            return result;
    }
    return OVResult::Success;
}

std::shared_ptr<OVImageBuffer>
RenderToImage(RenderJob& job, const std::function<std::shared_ptr<RenderPipeline>()>& prepare, OVResult* result)
{
    const OVResult outcome = OVResult::Catching([&] {
        // Checked before `prepare` runs, which may therefore rely on a source being there.
        if (!job.source)
            throw RenderException();
        const std::shared_ptr<RenderPipeline> pipeline = prepare();
        if (!pipeline)
            throw RenderException();
        RenderInBlocks(job, *pipeline).ThrowIfNotSucceeded();
    });
    if (result)
        *result = outcome;
    // After a failure `job.output` may hold a partly rendered image, so null is returned in its
    // place.
    return outcome.Succeeded() ? job.output : nullptr;
}
