#include "look/pipeline/MainRenderStage.h"

#include "look/operations/LookMargin.h"
#include "look/pipeline/VelumineRenderPipeline.h"

#include <atomic>

namespace {

/// Cores for each tile of a look that reads neighbours that is rendered at a time. Fewer tiles at a time hold less
/// memory; with more, the cores that have finished their share of one tile's pass find work in another's.
constexpr int kThreadsPerTile = 7;

} // namespace

MainRenderStage::MainRenderStage(const VelumineRenderPipeline& pipeline, SequenceBuilder buildSequence)
    : m_pipeline(pipeline), m_data(pipeline.LookData()), m_buildSequence(buildSequence)
{}

RenderTaskList MainRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    PrepareSequence(context);
    // Over its own input a step that reads neighbours would read what other tiles wrote. Nothing is written yet.
    if (context.inPlace && !m_pipeline.RendersInPlace(*context.params))
        throw RenderException();

    if (m_sequence.IsPointwise()) {
        return MakeTileTasks(PointwiseTileCount(partCount), context,
                             [this, &context](OVImageBuffer& tile, ProgressUpdateSink& progress) {
                                 RenderTile(context, tile, progress, Spread(), m_data.blurChannelPlanes);
                             });
    }

    // A look that reads neighbours renders each tile's margin as well, and holds the tile with its margin as floats.
    // A few tiles are rendered at a time, so that only those few are held at once. How the picture is cut is kept, for
    // the smoothing of clarity and the blurs see as far as the tile's margin.
    RenderTaskList tasks;
    if (!context.outputView)
        return tasks;
    const int tileCount = IsWideLookMargin(*context.params, context.imageRect) ? 1 : partCount;
    auto tiles = std::make_shared<std::vector<IntRect>>();
    for (const IntRect& piece : context.outputView->rect.DivideIntoSquares(tileCount)) {
        if (!piece.IsEmpty())
            tiles->push_back(piece);
    }
    const int lanes = std::clamp(partCount / kThreadsPerTile, 1, int(tiles->size()));
    // Each pass of a tile asks for helpers for every core. Those that start while the cores are busy with the other
    // tiles find the pass's pieces taken and leave; a tile rendered while the others have finished, or a lane that a
    // busy machine holds up, so gets the cores that would otherwise stand idle.
    const Spread spread(partCount, std::make_shared<PlaneStore>());
    auto next = std::make_shared<std::atomic<int>>(0);
    for (int lane = 0; lane < lanes; ++lane) {
        tasks.push_back(MakeRenderTask(context, [this, &context, tiles, next, spread](ProgressUpdateSink& progress) {
            const double share = 1.0 / double(tiles->size());
            for (int i = (*next)++; i < int(tiles->size()); i = (*next)++) {
                OVImageBuffer tile(*context.outputView, (*tiles)[i]);
                ProgressRange tileProgress(&progress, double(i) * share, double(i + 1) * share);
                RenderTile(context, tile, tileProgress, spread, m_data.blurChannelPlanes);
            }
        }));
    }
    return tasks;
}

IntRect MainRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                      const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    return outputRect.Expanded(LookMargin(*context.params, context.imageRect));
}

void MainRenderStage::PrepareSequence(const RenderBlockContext& context)
{
    if (context.blockIndex == 0 && !m_sequenceBuilt && m_data.blurPreviewMode == BokehPreviewMode::Picture) {
        m_sequence = m_buildSequence(context, m_pipeline);
        m_sequenceBuilt = true;
    }
}

void MainRenderStage::RenderTile(const RenderBlockContext& context, OVImageBuffer& tile, ProgressUpdateSink& progress,
                                 const Spread& spread, const BlurredPlanes& planes) const
{
    const auto load = [&](OVImageBuffer& color) { m_data.LoadColors(*context.inputView, color); };

    const IntRect available = planes.empty() ? context.inputView->rect : planes.front()->rect;
    const bool enclosed = tile.rect.EnclosedBy(available);
    if (!enclosed) {
        tile.Clear();
        tile.CopyFrom(tile.rect, *context.inputView);
    }

    // Rows are handed over as the look stores them, while they are in the cache; a tile of which the look renders
    // only a part, once it is whole.
    const auto handOver = [&](const IntRect& rows) { (*context.partFinished)(OVImageBuffer(tile, rows)); };
    const bool rowByRow = context.partFinished && enclosed;
    const IntRect area = tile.rect.Expanded(LookMargin(*context.params, context.imageRect)).Intersection(available);
    m_sequence.Render(load, area, tile, *context.abortTester, progress, spread,
                      rowByRow ? std::function<void(const IntRect&)>(handOver) : nullptr);
    if (context.partFinished && !enclosed)
        handOver(tile.rect);
}
