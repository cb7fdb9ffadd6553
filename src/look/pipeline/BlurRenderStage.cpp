#include "look/pipeline/BlurRenderStage.h"

#include "look/lensblur/aperture/BlurLevels.h"
#include "look/lensblur/convolution/BlurTiles.h"
#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/WeightedConvolution.h"
#include "look/operations/LookMargin.h"
#include "look/pipeline/BlurFinishRenderStage.h"

namespace {

/// Covers what rounding adds to a kernel's reach.
constexpr int kSpareMargin = 16;

/// Up to this radius, in pixels, the picture passes through as it is, highlights included.
constexpr float kInvisibleRadius = 0.1F;

/// What the tiles in hand may hold at once, by the plan's estimate, before the tasks turn to the cheapest tiles left:
/// as much as two planes of floats over the area, and no less than four of the largest tiles need, so that the most
/// costly tiles of a far-reaching blur are not left to run one after another at the end. Free buffers are kept for
/// reuse while all of them take no more than half of it.
std::size_t TileMemoryBudget(const IntRect& area, const std::vector<BlurTile>& tiles)
{
    constexpr std::size_t kLeastBudget = std::size_t(64) << 20;
    constexpr std::size_t kPlanes = 2;
    constexpr std::size_t kLargestTiles = 4;
    std::size_t largest = 0;
    for (const BlurTile& tile : tiles)
        largest = std::max(largest, std::size_t(tile.bytes));
    return std::max({kLeastBudget, std::size_t(area.Area()) * sizeof(float) * kPlanes, kLargestTiles * largest});
}

/// The memory for a block's tiles. Previews of one picture follow one another at the same size, so the blocks of
/// small renders are kept between them rather than mapped and cleared afresh for each.
std::shared_ptr<TileMemory> MemoryFor(std::size_t budget)
{
    constexpr std::size_t kKeptBetweenRenders = std::size_t(64) << 20;
    if (budget > kKeptBetweenRenders)
        return std::make_shared<TileMemory>(budget / 2);
    static const auto kept = std::make_shared<TileMemory>(kKeptBetweenRenders / 2);
    return kept;
}

/// Deals out the tiles of a block to whichever task is free, since their costs differ widely: the most costly first,
/// unless that would take the memory of the tiles in hand beyond the budget; then the least costly, which hold little.
class TileQueue {
public:
    TileQueue(std::vector<BlurTile> tiles, double budget)
        : m_tiles(std::move(tiles)), m_back(m_tiles.size()), m_budget(budget)
    {
        for (const BlurTile& tile : m_tiles)
            m_totalCost += tile.cost;
    }

    void Work(const std::function<void(const IntRect&)>& blur, ProgressUpdateSink& progress)
    {
        while (const BlurTile* tile = Next()) {
            blur(tile->rect);
            Done(*tile);
            progress.SetProgress((m_costDone += tile->cost) / m_totalCost);
        }
    }

private:
    const BlurTile* Next()
    {
        const std::scoped_lock lock(m_mutex);
        if (m_front == m_back)
            return nullptr;
        const bool fits = m_bytesInHand == 0 || m_bytesInHand + m_tiles[m_front].bytes <= m_budget;
        const BlurTile* tile = fits ? &m_tiles[m_front++] : &m_tiles[--m_back];
        m_bytesInHand += tile->bytes;
        return tile;
    }

    void Done(const BlurTile& tile)
    {
        const std::scoped_lock lock(m_mutex);
        m_bytesInHand -= tile.bytes;
    }

    std::vector<BlurTile> m_tiles;
    double m_totalCost = 0;
    std::mutex m_mutex;
    std::size_t m_front = 0;
    std::size_t m_back;
    double m_bytesInHand = 0;
    double m_budget; ///< In bytes.
    std::atomic<double> m_costDone = 0;
};

} // namespace

RenderTaskList BlurRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    m_area = BlurredArea(context);
    m_handsOverTiles = HandsOverTiles(context, m_area);
    AllocatePlanes(context, m_area);
    if (m_data.blurPreviewMode == BokehPreviewMode::DepthMap) {
        ShowFocusMap(context.inputView->organization.colorChannels);
        return {};
    }

    if (context.blockIndex == 0)
        MakeKernels(context);
    m_source.emplace(*context.inputView, m_data.workingGamma);
    m_reduced = std::make_unique<ReducedPictures>(m_area, *m_kernels);

    std::vector<BlurTile> tiles = PlanBlurTiles(m_area, m_record->depthMap, *m_kernels);
    const std::size_t budget = TileMemoryBudget(m_area, tiles);
    const auto queue = std::make_shared<TileQueue>(std::move(tiles), double(budget));
    const std::shared_ptr<TileMemory> memory = MemoryFor(budget);
    RenderTaskList tasks(partCount);
    for (auto& task : tasks) {
        task = MakeRenderTask(context, [this, &context, queue, memory](ProgressUpdateSink& progress) {
            const TileMemory::Use use(*memory);
            queue->Work(
                [&](const IntRect& tile) {
                    if (m_handsOverTiles)
                        RenderTileOfBlock(context, tile);
                    else
                        BlurTileOfBlock(context, tile);
                },
                progress);
        });
    }
    return tasks;
}

IntRect BlurRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                      const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    const int margin = LensBlurSettings::From(*context.params, context.targetRect).Margin();
    return PaddedTransformRect(outputRect, {margin, margin}).Expanded(kSpareMargin);
}

double BlurRenderStage::ProgressWeight(const RenderBlockContext& context) const
{
    return 0.65 + 0.003 * EffectiveBokehAmount(*context.params);
}

IntRect BlurRenderStage::BlurredArea(const RenderBlockContext& context) const
{
    return context.outputView->rect.Expanded(LookMargin(*context.params, context.imageRect))
        .Intersection(context.inputView->rect)
        .Intersection(m_record->depthMap.rect);
}

bool BlurRenderStage::HandsOverTiles(const RenderBlockContext& context, const IntRect& area)
{
    // Softening the selection's edge reads beyond a tile, so it needs the whole block.
    const bool softensEdge = context.selectionMask && m_record->settings.selectionSmoothing > 0;
    return m_mainStage && m_data.blurPreviewMode == BokehPreviewMode::Picture && !softensEdge && !area.IsEmpty() &&
           m_mainStage->TakesBlurredTiles(context, area);
}

void BlurRenderStage::AllocatePlanes(const RenderBlockContext& context, const IntRect& area)
{
    const PixelOrganization& layout = context.inputView->organization;

    m_data.blurHasAlpha = layout.hasAlpha;
    m_data.blurChannelPlanes.clear();
    m_record->planes.clear();
    if (m_handsOverTiles)
        return;
    m_record->planes = MakeFloatPlanes(layout.Channels(), area);
    for (const FloatPlane& plane : m_record->planes)
        m_data.blurChannelPlanes.push_back(std::make_shared<FloatPlane>(plane));
}

void BlurRenderStage::ShowFocusMap(int colorChannels)
{
    for (int channel = 0; FloatPlane & plane : m_record->planes) {
        if (channel++ < colorChannels)
            plane.CopyFrom(m_record->depthMap);
        else
            plane.Fill(1);
    }
}

void BlurRenderStage::MakeKernels(const RenderBlockContext& context)
{
    const LensBlurSettings& settings = m_record->settings;
    const Vector2<float> centre = context.selectionMask ? FocusCentroid(m_record->centroidSamples, context.targetRect)
                                                        : settings.regions.AreaWeightedCentre(context.targetRect);
    m_kernels.emplace(ApertureKernel(settings.aperture, settings.radius),
                      BuildLevels(m_record->depthMap, settings.radius, settings.binsPerPixel), centre, settings.twist);
}

void BlurRenderStage::BlurTileOfBlock(const RenderBlockContext& context, const IntRect& tile) const
{
    FloatPlanes outputs = ViewsOf(m_record->planes, tile);
    BlurInto(context, outputs);
}

void BlurRenderStage::RenderTileOfBlock(const RenderBlockContext& context, const IntRect& tile) const
{
    // A tile in the margin alone holds nothing that pixel steps read.
    if (!tile.Overlaps(context.outputView->rect))
        return;
    FloatPlanes planes = MakeFloatPlanes(context.inputView->organization.Channels(), tile);
    BlurInto(context, planes);
    BlurFinishRenderStage::FinishPlanes(context, m_data, *m_record, planes, m_record->depthMap);

    BlurredPlanes finished;
    for (const FloatPlane& plane : planes)
        finished.push_back(std::make_shared<FloatPlane>(plane));
    m_mainStage->RenderBlurredTile(context, finished);
}

void BlurRenderStage::BlurInto(const RenderBlockContext& context, FloatPlanes& outputs) const
{
    const LensBlurSettings& settings = m_record->settings;
    const FloatPlane& focusMap = m_record->depthMap;
    const auto load = [&](const IntRect& rect) {
        FloatPlanes planes = m_source->ConvertToLinearPlanes(rect);
        if (settings.highlightBoost > 1 && settings.radius > kInvisibleRadius) {
            BoostHighlights(std::span(planes).first(context.inputView->organization.colorChannels), focusMap,
                            settings.highlightThreshold, settings.highlightBoost);
        }
        return planes;
    };

    const IntRect tile = outputs.front().rect;
    if (context.selectionMask) {
        ConvolveWeighted(load, outputs, *m_kernels, focusMap, *context.abortTester, m_reduced.get());
        CompositeOverSource(m_source->ConvertToLinearPlanes(tile), outputs, focusMap);
    } else {
        ConvolveLevelsBySector(load, outputs, *m_kernels, focusMap, *context.abortTester, m_reduced.get());
    }
}
