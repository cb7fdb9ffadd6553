#include "look/pipeline/GlobalStatsRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"

RenderTaskList GlobalStatsRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    // Every block has the same input, so the records of the first serve them all.
    if (context.blockIndex > 0)
        return {};

    const MediaParams& params = *context.params;
    const int shadows = GetParamInt(params, Key::Shadows);
    const int highlights = GetParamInt(params, Key::Highlights);
    if (shadows == 0 && highlights == 0 && GetParamInt(params, Key::Contrast) == 0)
        return {};

    // By far the dearest measure, and only lifting and recovering read it.
    const bool needsSpread = shadows > 0 || highlights < 0;
    const int step = GlobalStatsStep(context.targetRect);

    const std::vector<IntRect> strips = context.inputView->rect.DivideIntoHorizontalStrips(partCount);
    m_data.statsPerPart.assign(strips.size(), {});

    RenderTaskList tasks;
    for (size_t i = 0; i < strips.size(); ++i) {
        const OVImageBuffer strip(*context.inputView, strips[i]);
        tasks.push_back(
            MakeRenderTask(context, [=, &context, &record = m_data.statsPerPart[i]](ProgressUpdateSink& progress) {
                progress.SetProgress(0);
                context.abortTester->ThrowIfAborted();
                record = ComputeGlobalStats(strip, step, *context.abortTester, &progress);
                if (needsSpread)
                    record.localSpread = LocalPercentileSpread(strip, step, *context.abortTester);
                context.abortTester->ThrowIfAborted();
                progress.SetProgress(1);
            }));
    }
    return tasks;
}
