/*
 * Draws the focus map in horizontal strips, one task for each, laying the focus regions over the
 * selection (or over zeros) and then leaving each strip's centroid sums in its own slot of the
 * shared record.
 */
#include "look/pipeline/GenerateDepthMapRenderStage.h"

RenderTaskList GenerateDepthMapRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    RenderTaskList tasks;
    m_record->settings = LensBlurSettings::From(*context.params, context.targetRect);
    // Sized in full before the first task is made, because each task keeps a reference to its own
    // element, which a later resize would leave dangling.
    m_data.blurCentroidSamples.assign(partCount, {});
    for (const IntRect& strip : context.targetRect.DivideIntoHorizontalStrips(partCount)) {
        FocusCentroidSums& sums = m_data.blurCentroidSamples[tasks.size()];
        tasks.push_back(MakeRenderTask(context, [this, &context, strip, &sums](ProgressUpdateSink& progress) {
            DrawStrip(context, strip, sums, progress);
        }));
    }
    return tasks;
}

void GenerateDepthMapRenderStage::DrawStrip(const RenderBlockContext& context, const IntRect& strip,
                                            FocusCentroidSums& sums, ProgressUpdateSink& progress) const
{
    const LensBlurSettings& settings = m_record->settings;
    const AbortTester& abortTester = *context.abortTester;
    FloatPlane focus(*m_data.depthMap, strip);

    // Drawing the map takes the first 0.8 of the task's share, the sums the rest.
    progress.SetProgress(0);
    ProgressRange drawing(&progress, 0, 0.8);
    abortTester.ThrowIfAborted();
    drawing.SetProgress(0);

    // Either branch writes the strip before the regions are drawn, so they never land on values
    // left in the map from before.
    if (context.selectionMask)
        SelectionMaskToFocus(m_data.selectionEdgeSharpness, focus, *context.selectionMask, settings.invertSelection);
    else
        focus.Fill(0);
    abortTester.ThrowIfAborted();
    drawing.SetProgress(0.5);

    RasteriseFocusRegions(m_data.focusRegions, focus, context.targetRect);
    abortTester.ThrowIfAborted();
    drawing.SetProgress(1);
    abortTester.ThrowIfAborted();

    // Without a selection or any zoom the slot gets default sums.
    sums =
        context.selectionMask && settings.aperture.zoomPercent > 0 ? FocusCentroidSums::Of(focus) : FocusCentroidSums();
    abortTester.ThrowIfAborted();
    progress.SetProgress(1);
}
