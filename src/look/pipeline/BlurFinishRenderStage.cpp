/*
 * Finishes the blurred planes square by square, with one task for each square that is not empty. A
 * task takes views of the shared planes and passes them to FinishPlanes, which first softens the
 * selection's edge and then adds the grain, so that the softening does not work on the grain.
 */
#include "look/pipeline/BlurFinishRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"
#include "look/lensblur/BlurGrain.h"
#include "look/lensblur/SelectionEdge.h"
#include "look/operations/Shuffle.h"
#include "look/pipeline/VelumineRenderPipeline.h"

RenderTaskList BlurFinishRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    // The tasks hold the map on the last block, and it goes with them.
    LookRenderData& data = m_pipeline.LookData();
    // Copied before the reset below, which takes the map away from the shared data.
    const FloatPlane focusMap = *data.depthMap;
    if (context.blockIndex == context.blockCount - 1)
        data.depthMap.reset();

    RenderTaskList tasks;
    // This return comes after the reset, so the last block lets go of the map even when it has no
    // tasks.
    if (data.blurPreviewMode == BokehPreviewMode::DepthMap || data.blurChannelPlanes.empty())
        return tasks;

    for (const IntRect& part : data.blurChannelPlanes.front()->rect.DivideIntoSquares(partCount)) {
        if (part.IsEmpty())
            continue;
        // `context` is captured by reference and must outlive the tasks; the map is captured by
        // value.
        tasks.push_back(MakeRenderTask(context, [this, &context, part, focusMap](ProgressUpdateSink& progress) {
            FloatPlanes planes = ViewsOf(m_pipeline.LookData().BlurPlanes(), part);
            FinishPlanes(context, m_pipeline, *m_record, planes, focusMap);
            progress.SetProgress(1);
        }));
    }
    return tasks;
}

void BlurFinishRenderStage::FinishPlanes(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline,
                                         const LensBlurRecord& record, FloatPlanes& planes, const FloatPlane& focusMap)
{
    const LookRenderData& data = pipeline.LookData();
    const LensBlurSettings& settings = record.settings;
    const IntRect part = planes.front().rect;

    if (context.selectionMask && data.selectionSmoothing > 0) {
        FloatPlane mask(part);
        SelectionMaskToFocus(0, mask, *context.selectionMask, settings.invertSelection);
        SoftenSelectionEdge(planes, mask, data.selectionSmoothing, data.workingGamma, *context.abortTester);
    }
    if (settings.grainAmplitude > 0) {
        // The seed does not depend on the part, so all parts of a block share it.
        const int seed = OffsetSeed(GetParamInt(*context.params, Key::RandomSeed), pipeline.CreatedMillisecond());
        // Only the colour planes get grain: with 3 colour channels among 4 planes, the last is
        // left as it is.
        AddBlurGrain(std::span(planes).first(context.inputView->organization.colorChannels), focusMap, settings, seed,
                     data.workingGamma, *context.abortTester);
    }
}
