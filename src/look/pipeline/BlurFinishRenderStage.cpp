#include "look/pipeline/BlurFinishRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"
#include "look/lensblur/BlurGrain.h"
#include "look/lensblur/SelectionEdge.h"
#include "look/operations/Shuffle.h"

RenderTaskList BlurFinishRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    // The tasks hold the map on the last block, and it goes with them.
    const FloatPlane focusMap = m_record->depthMap;
    if (context.blockIndex == context.blockCount - 1)
        m_record->depthMap = FloatPlane();

    RenderTaskList tasks;
    if (m_data.blurPreviewMode == BokehPreviewMode::DepthMap)
        return tasks;

    for (const IntRect& part : m_record->planes.front().rect.DivideIntoSquares(partCount)) {
        if (part.IsEmpty())
            continue;
        tasks.push_back(MakeRenderTask(context, [this, &context, part, focusMap](ProgressUpdateSink& progress) {
            FinishPart(context, part, focusMap);
            progress.SetProgress(1);
        }));
    }
    return tasks;
}

void BlurFinishRenderStage::FinishPart(const RenderBlockContext& context, const IntRect& part,
                                       const FloatPlane& focusMap) const
{
    const LensBlurSettings& settings = m_record->settings;
    FloatPlanes planes = ViewsOf(m_record->planes, part);

    if (context.selectionMask && settings.selectionSmoothing > 0) {
        FloatPlane mask(part);
        SelectionMaskToFocus(0, mask, *context.selectionMask, settings.invertSelection);
        SoftenSelectionEdge(planes, mask, settings.selectionSmoothing, m_data.workingGamma, *context.abortTester);
    }
    if (settings.grainAmplitude > 0) {
        const int seed = OffsetSeed(GetParamInt(*context.params, Key::RandomSeed), m_data.createdMillisecond);
        AddBlurGrain(std::span(planes).first(context.inputView->organization.colorChannels), focusMap, settings, seed,
                     m_data.workingGamma, *context.abortTester);
    }
}
