#include "look/pipeline/BlurRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"
#include "look/lensblur/BlurGrain.h"
#include "look/lensblur/ReadPages.h"
#include "look/lensblur/SelectionEdge.h"
#include "look/lensblur/aperture/BlurLevels.h"
#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/lensblur/convolution/WeightedConvolution.h"
#include "look/operations/LookMargin.h"
#include "look/operations/Shuffle.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <tuple>

namespace {

/// Covers what rounding adds to a kernel's reach.
constexpr int kSpareMargin = 16;

/// Up to this radius, in pixels, the picture passes through as it is, highlights included.
constexpr float kInvisibleRadius = 0.1F;

// The shares of a part's progress: reading the source, then the blur and the grain.
constexpr double kPreparationShare = 0.05;
constexpr double kReadShare = 0.1;
constexpr double kReadDoneShare = 0.9;
/// Where the grain's range begins when there is grain, as the single-precision value that it was stored in.
constexpr float kGrainStart = 0.9F;
// Of the blur's range: the boost, then the kernels, and from here on the softening of a selection's edge.
constexpr double kBoostShare = 0.025;
constexpr double kKernelShare = 0.05;
constexpr double kSofteningStart = 0.9;

/// The focus map is sampled at every this many pixels across and down to guess what a part costs.
constexpr int kCostSampleStep = 16;

/// A task is to cost no more than about this share of what each thread has to do, so that the costly parts are shared
/// out and the threads finish together. More and smaller tasks hold more memory at once.
constexpr double kTasksPerThread = 6;

/// The levels of a channel of a part are shared out among this many tasks at most.
constexpr int kMostLevelRanges = 4;

constexpr std::size_t kKeptBetweenRenders = std::size_t(64) << 20;

/// Whether the memory of a block is kept for the next render. Previews of one picture follow one another at the same
/// size, so the blocks of small renders are kept between them rather than mapped and cleared afresh for each.
bool KeptBetweenRenders(const IntRect& area)
{
    return std::size_t(area.Area()) * sizeof(float) * 2 <= kKeptBetweenRenders;
}

/// The memory of a block's parts. A large render keeps free blocks while they and those it lends take no more than a
/// plane of floats over its area.
std::shared_ptr<TileMemory> MemoryFor(const IntRect& area)
{
    if (!KeptBetweenRenders(area))
        return std::make_shared<TileMemory>(std::size_t(area.Area()) * sizeof(float));
    static const auto kept = std::make_shared<TileMemory>(kKeptBetweenRenders);
    return kept;
}

/// About what the transforms of each level of a part cost: the area of the box of the pixels that take from it, grown
/// by the level's reach, found on a coarse grid of the focus map. Only how the work is shared out follows from it.
std::vector<double> EstimatedCosts(const KernelBank& bank, const FloatPlane& focusMap, const IntRect& part)
{
    const IntRect area = part.Intersection(focusMap.rect);
    std::vector<float> levels(bank.LevelCount());
    for (int level = 0; level < bank.LevelCount(); ++level)
        levels[level] = bank.Level(level);
    std::vector<IntRect> boxes(levels.size());
    for (int y = area.top; y < area.bottom; y += kCostSampleStep) {
        for (int x = area.left; x < area.right; x += kCostSampleStep) {
            const float focus = focusMap(x, y);
            const auto below =
                std::max<std::ptrdiff_t>(0, std::ranges::lower_bound(levels, focus) - levels.begin() - 1);
            const auto above = std::min<std::ptrdiff_t>(std::ssize(levels) - 1,
                                                        std::ranges::upper_bound(levels, focus) - levels.begin());
            for (auto level = below; level <= above; ++level)
                boxes[level] = boxes[level].Union({x, y, x + kCostSampleStep, y + kCostSampleStep});
        }
    }
    std::vector<double> costs(levels.size());
    for (int level = 0; level < std::ssize(boxes); ++level) {
        if (!boxes[level].IsEmpty()) {
            const IntRect reach = boxes[level].Expanded(bank.ReachAt(level, bank.KernelAngle(level, 0)));
            costs[level] = double(reach.Area()) * bank.SectorCount(level);
        }
    }
    return costs;
}

/// The first levels of ranges of about equal cost, the first from level 0, at most `count` of them.
std::vector<int> SplitLevels(const std::vector<double>& costs, int count)
{
    const double total = std::accumulate(costs.begin(), costs.end(), 0.0);
    std::vector<int> firsts{0};
    double sum = 0;
    for (int level = 0; level + 1 < std::ssize(costs); ++level) {
        sum += costs[level];
        if (std::ssize(firsts) < count && sum >= total * double(firsts.size()) / count)
            firsts.push_back(level + 1);
    }
    return firsts;
}

} // namespace

/// The source of a part, over the reach of the kernels, converted by the first of its tasks to start; and the grain
/// of its colours, made before the blur or by the first task that needs it.
struct BlurRenderStage::PartSources {
    std::once_flag made;
    FloatPlanes sources; ///< Let go once they are blurred.
    /// Whether each channel's task reads its rows from the block's source as its transforms ask for them, in place of
    /// planes: without the boost, which weighs all colours.
    bool readsRows = false;

    std::once_flag grainMade;
    FloatPlane grain;
    std::atomic<int> grainUsers; ///< The colours yet to take it; then it goes.

    std::atomic<int> unfinishedChannels; ///< The channels yet to be blurred; then the part's focus map goes.
    /// Where the part is the last to read pages of the source or the focus map, they go as it finishes; its index
    /// among those that read them.
    std::shared_ptr<ReadPages> sourcePages;
    std::shared_ptr<ReadPages> focusPages;
    std::size_t readIndex = 0;
};

/// The ranges of levels of one channel of a part, each blurred by a task of its own. A later range is added into the
/// channel's output as it finishes, once the first has; the last of them to finish holds the sums to 0..1.
struct BlurRenderStage::ChannelRanges {
    std::vector<int> firsts;
    std::vector<FloatPlane> later; ///< The outputs of the ranges after the first, until they are added.
    std::vector<bool> done;        ///< Which later ranges are blurred and wait for the first.
    bool firstDone = false;
    std::mutex adding; ///< Guards `later`, `done` and `firstDone`, and the additions.
    std::atomic<int> unfinished;
};

RenderTaskList BlurRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    const IntRect area = BlurredArea();

    // The tasks hold the map on the last block, and it goes with them, so that it takes no memory while the look is
    // applied; where each part reads only its own piece of it, its pages go part by part.
    const FloatPlane focusMap = *m_data.depthMap;
    if (context.blockIndex == context.blockCount - 1)
        m_data.depthMap.reset();
    if (m_data.blurPreviewMode == BokehPreviewMode::DepthMap)
        return FocusMapTasks(partCount, context, area, focusMap);

    if (context.blockIndex == 0)
        MakeKernels(context, focusMap);
    m_source.emplace(*context.inputView, m_data.workingGamma);

    // Without a selection every channel is blurred by a task of its own, and the levels of a part that blurs much are
    // divided among several, so that the parts that blur most keep many threads busy. A selection's weights are
    // blurred with all channels of a part.
    // How each sector is transformed depends on the channels of the source, which the planes match.
    const int sourceChannels = context.inputView->organization.Channels();
    const int channels = std::min(int(m_data.blurChannelPlanes.size()), sourceChannels);
    const bool byChannel = !context.selectionMask;
    const bool ranged = byChannel && m_kernels->SectorCount(0) == 1 && m_record->settings.radius > kInvisibleRadius;
    const std::vector<IntRect> parts = area.DivideIntoSquares(partCount);
    std::vector<std::vector<double>> costs;
    double total = 0;
    for (const IntRect& part : parts) {
        costs.push_back(EstimatedCosts(*m_kernels, focusMap, part));
        total += std::accumulate(costs.back().begin(), costs.back().end(), 0.0) * (byChannel ? channels : 1);
    }
    const double taskCost = total / (kTasksPerThread * std::max(partCount, 1));

    const std::shared_ptr<TileMemory> memory = MemoryFor(area);
    // On the last block of a large render, the pages of the source, where nobody else sees it, and of the focus map,
    // where the parts read nothing of it beyond themselves, go as the last part that reads them finishes. A preview's
    // would only be taken anew by the next.
    const bool ownFocus = byChannel && !Boosts();
    const bool givesBack = context.blockIndex == context.blockCount - 1 && !KeptBetweenRenders(area);
    const std::shared_ptr<ReadPages> sourcePages = givesBack ? SourcePagesGivenBack(context, parts) : nullptr;
    const std::shared_ptr<ReadPages> focusPages =
        givesBack && ownFocus && focusMap.OwnsPixelsAlone() ? std::make_shared<ReadPages>(focusMap, parts) : nullptr;
    CostedTasks tasks;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const IntRect& part = parts[p];
        if (part.IsEmpty())
            continue;
        const auto shared = std::make_shared<PartSources>();
        shared->grainUsers = context.inputView->organization.colorChannels;
        shared->readsRows = ownFocus;
        shared->unfinishedChannels = byChannel ? channels : 1;
        shared->sourcePages = sourcePages;
        shared->focusPages = focusPages;
        shared->readIndex = p;
        const FloatPlane partFocus = focusPages && focusMap.rect.Overlaps(part) ? FloatPlane(focusMap, part) : focusMap;
        const auto convolution =
            std::make_shared<PartConvolution>(*m_kernels, partFocus, part, sourceChannels, byChannel ? channels : 1);
        const double cost = std::accumulate(costs[p].begin(), costs[p].end(), 0.0);
        const int rangeCount =
            ranged && taskCost > 0 ? std::clamp(int(std::ceil(cost / taskCost)), 1, kMostLevelRanges) : 1;
        for (int channel = byChannel ? 0 : -1; channel < (byChannel ? channels : 0); ++channel)
            AddBlurTasks(context, int(p), channel, costs[p], rangeCount, memory, convolution, shared, tasks);
        AddPreparingTasks(context, part, byChannel, memory, convolution, shared, tasks);
    }
    return sourcePages || focusPages ? InBandOrder(std::move(tasks), parts) : InCostOrder(std::move(tasks));
}

std::shared_ptr<ReadPages> BlurRenderStage::SourcePagesGivenBack(const RenderBlockContext& context,
                                                                 const std::vector<IntRect>& parts) const
{
    // Once the last block is blurred nothing reads the source again, where nobody else sees it and the planes cover
    // all that the look renders.
    if (!context.sourceAlone || !context.outputView || !context.outputView->rect.EnclosedBy(BlurredArea()))
        return nullptr;
    const int margin = m_record->settings.Margin();
    std::vector<IntRect> reads;
    for (const IntRect& part : parts)
        reads.push_back(part.IsEmpty() ? IntRect() : PaddedTransformRect(part, {margin, margin}));
    return std::make_shared<ReadPages>(*context.inputView, reads);
}

RenderTaskList BlurRenderStage::FocusMapTasks(int partCount, const RenderBlockContext& context, const IntRect& area,
                                              const FloatPlane& focusMap) const
{
    RenderTaskList shown;
    for (const IntRect& part : area.DivideIntoSquares(partCount)) {
        if (!part.IsEmpty())
            shown.push_back(MakeRenderTask(context, [this, &context, part, focusMap](ProgressUpdateSink& progress) {
                ShowFocusMap(context, part, focusMap, progress);
            }));
    }
    return shown;
}

void BlurRenderStage::AddBlurTasks(const RenderBlockContext& context, int partIndex, int channel,
                                   const std::vector<double>& costs, int rangeCount,
                                   const std::shared_ptr<TileMemory>& memory,
                                   const std::shared_ptr<PartConvolution>& convolution,
                                   const std::shared_ptr<PartSources>& shared, CostedTasks& tasks) const
{
    auto ranges = std::make_shared<ChannelRanges>();
    ranges->firsts = SplitLevels(costs, rangeCount);
    ranges->later.resize(ranges->firsts.size() - 1);
    ranges->done.resize(ranges->later.size());
    ranges->unfinished = int(ranges->firsts.size());
    const IntRect part = convolution->OutputRect();
    for (std::size_t r = 0; r < ranges->firsts.size(); ++r) {
        const int first = ranges->firsts[r];
        const int end = r + 1 < ranges->firsts.size() ? ranges->firsts[r + 1] : int(costs.size());
        const double rangeCost = std::accumulate(costs.begin() + first, costs.begin() + end, 0.0);
        tasks.push_back({partIndex, rangeCost,
                         MakeRenderTask(context, [this, &context, part, channel, memory, convolution, shared, ranges,
                                                  r](ProgressUpdateSink& progress) {
                             const TileMemory::Use use(*memory);
                             BlurPart(context, part, channel, *convolution, *shared, *ranges, int(r), progress);
                         })});
    }
}

void BlurRenderStage::AddPreparingTasks(const RenderBlockContext& context, const IntRect& part, bool byChannel,
                                        const std::shared_ptr<TileMemory>& memory,
                                        const std::shared_ptr<PartConvolution>& convolution,
                                        const std::shared_ptr<PartSources>& shared, CostedTasks& tasks) const
{
    // Which pixels take from each level is found for all parts at once, so that no task waits long for its own.
    // These tasks report nothing: the stage's progress is that of the parts' blur, which they only hasten.
    if (byChannel && m_record->settings.radius > kInvisibleRadius) {
        tasks.push_back({kPreparing, 0, MakeRenderTask(context, [convolution](ProgressUpdateSink& /*progress*/) {
                             convolution->Boxes();
                         })});
    }

    // A part's grain does not depend on its blur: it is made first, by all threads at once, so that no part waits for
    // its own at the end.
    if (m_record->settings.grainAmplitude > 0 && !m_data.blurChannelPlanes.empty()) {
        tasks.push_back({kPreparing, 0,
                         MakeRenderTask(context, [this, &context, part, memory, convolution,
                                                  shared](ProgressUpdateSink& /*progress*/) {
                             const TileMemory::Use use(*memory);
                             MakeGrain(context, part, convolution->FocusMap(), *shared);
                         })});
    }
}

RenderTaskList BlurRenderStage::InCostOrder(CostedTasks tasks)
{
    // Those that prepare first, then the costliest, so that the cheap ones fill in at the end.
    const auto key = [](const CostedTask& task) {
        return task.part == kPreparing ? std::numeric_limits<double>::infinity() : task.cost;
    };
    std::ranges::stable_sort(tasks, std::greater(), key);
    return TasksOf(tasks);
}

RenderTaskList BlurRenderStage::InBandOrder(CostedTasks tasks, const std::vector<IntRect>& parts)
{
    // The parts of a band, a row of them across the block, are blurred together, so that they finish together and so
    // do the neighbours whose reach overlaps: the pages of the source and of the focus map that they read go then. The
    // costliest band first and the costliest part of a band first, and a part's costliest tasks first, so that the
    // cheap ones fill in at the end of each band and the cheapest band at the end of the block.
    std::vector<double> partCosts(parts.size());
    std::map<int, double> bandCosts;
    for (const CostedTask& task : tasks) {
        if (task.part != kPreparing) {
            partCosts[task.part] += task.cost;
            bandCosts[parts[task.part].top] += task.cost;
        }
    }
    const auto key = [&](const CostedTask& task) {
        if (task.part == kPreparing)
            return std::tuple(-std::numeric_limits<double>::infinity(), 0, 0.0, 0, 0.0);
        const int band = parts[task.part].top;
        return std::tuple(-bandCosts.at(band), band, -partCosts[task.part], task.part, -task.cost);
    };
    std::ranges::stable_sort(tasks, std::less(), key);
    return TasksOf(tasks);
}

RenderTaskList BlurRenderStage::TasksOf(CostedTasks& tasks)
{
    RenderTaskList list;
    for (CostedTask& task : tasks)
        list.push_back(std::move(task.task));
    return list;
}

IntRect BlurRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                      const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    const int margin = LensBlurSettings::From(*context.params, context.targetRect).Margin();
    return PaddedTransformRect(outputRect, {margin, margin}).Expanded(kSpareMargin);
}

double BlurRenderStage::ProgressWeight(const RenderBlockContext& context) const
{
    // 0.95 at amount 100, against 1 for a plain stage.
    const float amount = float(EffectiveBokehAmount(*context.params)) * 0.01F;
    return amount >= 0.01F ? double(amount * 0.2999999523F + 0.6F) + 0.05 : 0.05;
}

bool BlurRenderStage::Boosts() const
{
    return m_record->settings.radius > kInvisibleRadius && m_record->settings.highlightBoost > 1;
}

IntRect BlurRenderStage::BlurredArea() const
{
    return m_data.blurChannelPlanes.empty() ? IntRect() : m_data.blurChannelPlanes.front()->rect;
}

void BlurRenderStage::ShowFocusMap(const RenderBlockContext& context, const IntRect& part, const FloatPlane& focusMap,
                                   ProgressUpdateSink& progress) const
{
    const AbortTester& abortTester = *context.abortTester;
    abortTester.ThrowIfAborted();
    const int colorChannels = context.inputView->organization.colorChannels;
    FloatPlanes planes = ViewsOf(m_data.BlurPlanes(), part);
    const int channels = int(planes.size());
    for (int channel = 0; channel < channels; ++channel) {
        const bool colour = channel < colorChannels;
        if (colour)
            planes[channel].CopyFrom(focusMap, part);
        else
            planes[channel].Fill(1);
        progress.SetProgress(double(channel + 1) / (colour ? std::max(colorChannels, 1) : channels));
        abortTester.ThrowIfAborted();
    }
}

void BlurRenderStage::MakeKernels(const RenderBlockContext& context, const FloatPlane& focusMap)
{
    const LensBlurSettings& settings = m_record->settings;
    const Vector2<float> centre = context.selectionMask ? FocusCentroid(m_data.blurCentroidSamples, context.targetRect)
                                                        : m_data.focusRegions.AreaWeightedCentre(context.targetRect);
    m_kernels.emplace(ApertureKernel(settings.aperture, settings.radius),
                      BuildLevels(focusMap, settings.radius, settings.binsPerPixel), centre, settings.twist);
}

void BlurRenderStage::BlurPart(const RenderBlockContext& context, const IntRect& part, int channel,
                               PartConvolution& convolution, PartSources& shared, ChannelRanges& ranges, int range,
                               ProgressUpdateSink& progress) const
{
    const LensBlurSettings& settings = m_record->settings;
    const FloatPlane& focusMap = convolution.FocusMap();
    const AbortTester& abortTester = *context.abortTester;
    const int colorChannels = context.inputView->organization.colorChannels;
    const bool blurs = settings.radius > kInvisibleRadius;
    const bool boosts = Boosts();
    // The blur leaves the last tenth to the grain, when there is any; of the blur's range the first 5 % went to the
    // kernels, made once for the render, and with a selection that is blurred the last tenth goes to softening its
    // edge. A copy of the source takes all the rest.
    const double grainStart = GetParamInt(*context.params, Key::BokehGrainStrength) > 0 ? double(kGrainStart) : 1.0;
    ProgressRange preparation(&progress, 0, kPreparationShare);
    ProgressRange blurring(&progress, kPreparationShare, grainStart);
    ProgressRange graining(&progress, grainStart, 1);
    ProgressRange convolving = blurring.SubRange(kKernelShare, context.selectionMask && blurs ? kSofteningStart : 1);
    ProgressRange softening = blurring.SubRange(kSofteningStart, 1);

    // The part's own source, over the reach of the kernels; beyond the picture it is mirrored. The boost weighs all
    // colours of a pixel.
    abortTester.ThrowIfAborted();
    const int margin = settings.Margin();
    const IntRect padded = PaddedTransformRect(part, {margin, margin});
    preparation.SetProgress(kReadShare);
    std::vector<PlaneRows> sources;
    if (shared.readsRows && channel >= 0) {
        const LinearSource& source = *m_source;
        sources.push_back({padded, [&source, channel](int y, int left, int count, float* out) {
                               source.ConvertRow(channel, y, left, count, out);
                           }});
    } else {
        std::call_once(shared.made, [&] {
            shared.sources = m_source->ConvertToLinearPlanes(padded);
            if (boosts)
                BoostHighlights(std::span(shared.sources).first(colorChannels), focusMap, settings.highlightThreshold,
                                settings.highlightBoost);
        });
        sources = RowsOf(channel < 0 ? shared.sources : FloatPlanes{shared.sources[channel]});
    }
    preparation.SetProgress(kReadDoneShare);
    abortTester.ThrowIfAborted();
    preparation.SetProgress(1);

    FloatPlanes outputs = channel < 0 ? ViewsOf(m_data.BlurPlanes(), part)
                                      : FloatPlanes{FloatPlane(*m_data.blurChannelPlanes[channel], part)};
    // A later range of levels holds only the pixels that it adds to.
    const int end = range + 1 < std::ssize(ranges.firsts) ? ranges.firsts[range + 1] : INT_MAX;
    if (range > 0) {
        ranges.later[range - 1] = MakeRangePlane(convolution, {ranges.firsts[range], end});
        outputs = {ranges.later[range - 1]};
    }
    if (blurs)
        blurring.SetProgress(kBoostShare);
    blurring.SetProgress(kKernelShare);
    if (!blurs) {
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const IntRect& rect = outputs[k].rect;
            for (int y = rect.top; y < rect.bottom; ++y)
                sources[k].read(y, rect.left, rect.Width(), outputs[k].At(rect.left, y));
            convolving.SetProgress(double(k + 1) / double(outputs.size()));
            abortTester.ThrowIfAborted();
        }
    } else if (context.selectionMask) {
        FloatPlane weights = MakeFloatPlane(padded);
        ConvolveWeighted(shared.sources, outputs, convolution.Bank(), focusMap, weights, convolving, abortTester);
        abortTester.ThrowIfAborted();
        CompositeOverSource(m_source->ConvertToLinearPlanes(part), outputs, weights);
    } else {
        ConvolveLevelsBySector(sources, outputs, convolution, convolving, abortTester, {ranges.firsts[range], end});
    }
    abortTester.ThrowIfAborted();
    sources.clear();

    // A later range's output goes into the channel's as soon as the first range has written that, and lets go of its
    // memory; the first adds those that finished before it.
    if (!ranges.later.empty()) {
        FloatPlanes whole = channel < 0 ? ViewsOf(m_data.BlurPlanes(), part)
                                        : FloatPlanes{FloatPlane(*m_data.blurChannelPlanes[channel], part)};
        const std::scoped_lock lock(ranges.adding);
        if (range > 0)
            ranges.done[range - 1] = true;
        else
            ranges.firstDone = true;
        if (ranges.firstDone) {
            for (std::size_t r = 0; r < ranges.later.size(); ++r) {
                if (ranges.done[r] && (range == 0 || r == std::size_t(range - 1))) {
                    FoldLevelRange(whole.front(), ranges.later[r], focusMap);
                    ranges.later[r] = FloatPlane();
                }
            }
        }
        outputs.clear();
    }

    // The last range to finish finishes the channel, whose source is no longer needed then.
    if (ranges.unfinished.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        progress.SetProgress(1);
        return;
    }
    if (channel < 0)
        shared.sources.clear();
    else if (!shared.readsRows)
        shared.sources[channel] = FloatPlane();
    outputs = channel < 0 ? ViewsOf(m_data.BlurPlanes(), part)
                          : FloatPlanes{FloatPlane(*m_data.blurChannelPlanes[channel], part)};
    if (!ranges.later.empty())
        ClampFoldedRanges(outputs.front(), focusMap);
    const int colorPlanes = channel < 0 ? colorChannels : channel < colorChannels ? 1 : 0;
    Finish(context, outputs, colorPlanes, blurs, focusMap, shared, softening, graining);
    abortTester.ThrowIfAborted();
    // The part's grain is made by now, and its boxes.
    if (shared.unfinishedChannels.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        convolution.ReleaseFocusMap();
        for (const auto& pages : {shared.sourcePages, shared.focusPages}) {
            if (pages)
                pages->Finished(shared.readIndex);
        }
    }
    progress.SetProgress(1);
}

void BlurRenderStage::MakeGrain(const RenderBlockContext& context, const IntRect& part, const FloatPlane& focusMap,
                                PartSources& shared) const
{
    std::call_once(shared.grainMade, [&] {
        const int seed = OffsetSeed(GetParamInt(*context.params, Key::RandomSeed), m_createdMillisecond);
        shared.grain =
            MakeBlurGrain(part.Intersection(focusMap.rect), focusMap, m_record->settings, seed, *context.abortTester);
    });
}

void BlurRenderStage::Finish(const RenderBlockContext& context, FloatPlanes& planes, int colorPlanes, bool blurred,
                             const FloatPlane& focusMap, PartSources& shared, ProgressRange& softening,
                             ProgressRange& graining) const
{
    const LensBlurSettings& settings = m_record->settings;
    const IntRect part = planes.front().rect;

    if (blurred && context.selectionMask && m_data.selectionSmoothing > 0) {
        FloatPlane mask(part);
        SelectionMaskToFocus(0, mask, *context.selectionMask, settings.invertSelection);
        SoftenSelectionEdge(planes, mask, m_data.selectionSmoothing, m_data.workingGamma, softening,
                            *context.abortTester);
    }
    if (settings.grainAmplitude > 0 && colorPlanes > 0) {
        MakeGrain(context, part, focusMap, shared);
        ApplyBlurGrain(std::span(planes).first(colorPlanes), shared.grain, m_data.workingGamma, graining,
                       *context.abortTester);
        if (shared.grainUsers.fetch_sub(colorPlanes, std::memory_order_acq_rel) == colorPlanes)
            shared.grain = FloatPlane();
    }
}
