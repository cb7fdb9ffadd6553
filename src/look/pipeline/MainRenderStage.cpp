#include "look/pipeline/MainRenderStage.h"

#include "look/operations/LookMargin.h"

RenderTaskList MainRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    if (context.blockIndex == 0 && m_data.blurPreviewMode == BokehPreviewMode::Picture)
        m_sequence = m_buildSequence(context, m_data);
    // Over its own input a step that reads neighbours would read what other tiles wrote. Nothing is written yet.
    if (context.inPlace && !m_sequence.IsPointwise())
        throw RenderException();

    // A look that reads neighbours renders each tile's margin as well, and small tiles would repeat too much of it.
    const int tiles = m_sequence.IsPointwise() ? PointwiseTileCount(partCount) : partCount;
    return MakeTileTasks(tiles, context, [this, &context](OVImageBuffer& tile, ProgressUpdateSink& progress) {
        RenderTile(context, tile, progress);
    });
}

IntRect MainRenderStage::InputRectFor(const IntRect& outputRect, const RenderBlockContext& context) const
{
    return outputRect.Expanded(LookMargin(*context.params, context.imageRect));
}

void MainRenderStage::RenderTile(const RenderBlockContext& context, OVImageBuffer& tile,
                                 ProgressUpdateSink& progress) const
{
    const BlurredPlanes& planes = m_data.blurChannelPlanes;
    const auto load = [&](OVImageBuffer& color) {
        if (planes.empty())
            LoadLookWorkingImage(*context.inputView, color);
        else
            LoadBlurredPlanes(planes, m_data.blurHasAlpha, m_data.workingGamma, color);
    };

    const IntRect available = planes.empty() ? context.inputView->rect : planes.front()->rect;
    if (!tile.rect.EnclosedBy(available)) {
        tile.Clear();
        tile.CopyFrom(tile.rect, *context.inputView);
    }

    const IntRect area = InputRectFor(tile.rect, context).Intersection(available);
    m_sequence.Render(load, area, tile, *context.abortTester, progress);
}
