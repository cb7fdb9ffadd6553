#include "look/pipeline/GlobalStatsRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"

#include <atomic>

namespace {

/// The sums of the parts of one measure, which the part that ends last adds up.
struct PartSums {
    explicit PartSums(std::size_t parts) : sums(parts), unfinished(parts) {}

    std::vector<GlobalStatsSums> sums;
    std::atomic<std::size_t> unfinished;
};

} // namespace

RenderTaskList GlobalStatsRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    // Every block has the same input, so the record of the first serves them all.
    if (context.blockIndex > 0)
        return {};

    const MediaParams& params = *context.params;
    const int shadows = GetParamInt(params, Key::Shadows);
    const int highlights = GetParamInt(params, Key::Highlights);
    m_data.statsPerPart.clear();
    if (shadows == 0 && highlights == 0 && GetParamInt(params, Key::Contrast) == 0)
        return {};

    // By far the dearest measure, and only lifting and recovering read it.
    const bool needsSpread = shadows > 0 || highlights < 0;
    const int step = GlobalStatsStep(context.targetRect);

    // One grid of samples and of windows over the whole picture, its rows shared out in strips. The parts add up in
    // whole numbers, so that the record is the same however many parts there are.
    const OVImageBuffer picture = *context.inputView;
    const float fullScale = picture.bytesPerChannel == 1 ? 255 : 65535;
    const std::vector<IntRect> strips = picture.rect.DivideIntoHorizontalStrips(partCount);
    const auto parts = std::make_shared<PartSums>(strips.size());

    RenderTaskList tasks;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        tasks.push_back(MakeRenderTask(context, [=, this, &context, rows = strips[i]](ProgressUpdateSink& progress) {
            progress.SetProgress(0);
            context.abortTester->ThrowIfAborted();
            GlobalStatsSums& sums = parts->sums[i];
            sums = SumGlobalStats(picture, rows, step, *context.abortTester, &progress);
            if (needsSpread)
                AddLocalSpreads(picture, rows, step, *context.abortTester, sums);
            if (parts->unfinished.fetch_sub(1) == 1) {
                GlobalStatsSums total;
                for (const GlobalStatsSums& part : parts->sums)
                    total += part;
                m_data.statsPerPart = {total.Record(fullScale)};
            }
            context.abortTester->ThrowIfAborted();
            progress.SetProgress(1);
        }));
    }
    return tasks;
}
