#include "look/pipeline/GenerateDepthMapRenderStage.h"

RenderTaskList GenerateDepthMapRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    RenderTaskList tasks;
    if (context.blockIndex > 0)
        return tasks;

    m_record->settings = LensBlurSettings::From(*context.params, context.targetRect);
    m_record->depthMap = FloatPlane(context.targetRect);
    m_record->centroidSamples.assign(partCount, {});
    for (const IntRect& strip : context.targetRect.DivideIntoHorizontalStrips(partCount)) {
        FocusCentroidSums& sums = m_record->centroidSamples[tasks.size()];
        tasks.push_back(MakeRenderTask(context, [this, &context, strip, &sums](ProgressUpdateSink& progress) {
            DrawStrip(context, strip, sums);
            progress.SetProgress(1);
        }));
    }
    return tasks;
}

void GenerateDepthMapRenderStage::DrawStrip(const RenderBlockContext& context, const IntRect& strip,
                                            FocusCentroidSums& sums) const
{
    const LensBlurSettings& settings = m_record->settings;
    FloatPlane focus(m_record->depthMap, strip);

    context.abortTester->ThrowIfAborted();
    if (context.selectionMask)
        SelectionMaskToFocus(settings.selectionEdgeSharpness, focus, *context.selectionMask, settings.invertSelection);
    else
        focus.Fill(0);

    context.abortTester->ThrowIfAborted();
    RasteriseFocusRegions(settings.regions, focus, context.targetRect);
    if (context.selectionMask && settings.aperture.zoomPercent > 0)
        sums = FocusCentroidSums::Of(focus);
}
