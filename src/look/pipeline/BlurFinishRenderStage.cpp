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
    if (m_data.blurPreviewMode == BokehPreviewMode::DepthMap || m_record->planes.empty())
        return tasks;

    for (const IntRect& part : m_record->planes.front().rect.DivideIntoSquares(partCount)) {
        if (part.IsEmpty())
            continue;
        tasks.push_back(MakeRenderTask(context, [this, &context, part, focusMap](ProgressUpdateSink& progress) {
            FloatPlanes planes = ViewsOf(m_record->planes, part);
            FinishPlanes(context, m_data, *m_record, planes, focusMap);
            progress.SetProgress(1);
        }));
    }
    return tasks;
}

void BlurFinishRenderStage::FinishPlanes(const RenderBlockContext& context, const LookRenderData& data,
                                         const LensBlurRecord& record, FloatPlanes& planes, const FloatPlane& focusMap)
{
    const LensBlurSettings& settings = record.settings;
    const IntRect part = planes.front().rect;

    if (context.selectionMask && settings.selectionSmoothing > 0) {
        FloatPlane mask(part);
        SelectionMaskToFocus(0, mask, *context.selectionMask, settings.invertSelection);
        SoftenSelectionEdge(planes, mask, settings.selectionSmoothing, data.workingGamma, *context.abortTester);
    }
    if (settings.grainAmplitude > 0) {
        const int seed = OffsetSeed(GetParamInt(*context.params, Key::RandomSeed), data.createdMillisecond);
        AddBlurGrain(std::span(planes).first(context.inputView->organization.colorChannels), focusMap, settings, seed,
                     data.workingGamma, *context.abortTester);
    }
}
