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

/// Deals out the tiles of a block to whichever task is free, since their costs differ widely.
class TileQueue {
public:
    explicit TileQueue(std::vector<BlurTile> tiles) : m_tiles(std::move(tiles))
    {
        for (const BlurTile& tile : m_tiles)
            m_totalCost += tile.cost;
    }

    void Work(const std::function<void(const IntRect&)>& blur, ProgressUpdateSink& progress)
    {
        for (std::size_t i = m_next++; i < m_tiles.size(); i = m_next++) {
            blur(m_tiles[i].rect);
            progress.SetProgress((m_costDone += m_tiles[i].cost) / m_totalCost);
        }
    }

private:
    std::vector<BlurTile> m_tiles;
    double m_totalCost = 0;
    std::atomic<std::size_t> m_next = 0;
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

    const auto queue = std::make_shared<TileQueue>(PlanBlurTiles(m_area, m_record->depthMap, *m_kernels));
    const auto memory = std::make_shared<TileMemory>();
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

IntRect BlurRenderStage::InputRectFor(const IntRect& outputRect, const RenderBlockContext& context) const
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
