#include "look/pipeline/ClarityRenderStage.h"

#include "look/operations/Clarity.h"
#include "look/operations/LookMargin.h"

RenderTaskList ClarityRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    const auto settings = GetParamBool(params, Key::EnableBasic) ? ClaritySettings::From(params) : std::nullopt;
    const bool blurred = !m_data.blurChannelPlanes.empty();
    if (!settings || m_data.blurPreviewMode != BokehPreviewMode::Picture || !context.inputView) {
        m_data.claritySmoothing = {};
        return {};
    }
    // The input is the same for every block; the lens blur's colours are made for each.
    if (!blurred && context.blockIndex > 0)
        return {};

    // The radius is that of the whole picture at the scale of the render. The smoothing covers what the render asks
    // for, with each tile's margin, and as far beyond as the smoothing carries: all of the picture when all of it is
    // rendered.
    const float radius = ClaritySmoothingRadius(*settings, context.targetRect);
    const IntRect available = blurred ? m_data.blurChannelPlanes.front()->rect : context.inputView->rect;
    const int reach = LookMargin(params, context.imageRect) + ClaritySmoothingReach(radius);
    const IntRect rect = context.scaledRegionRect.Expanded(reach).Intersection(available);
    const PixelOrganization layout =
        context.outputView ? context.outputView->organization : context.inputView->organization;
    return {MakeRenderTask(context, [=, this, &context](ProgressUpdateSink& progress) {
        progress.SetProgress(0);
        const auto load = [&](OVImageBuffer& color) { m_data.LoadColors(*context.inputView, color); };
        m_data.claritySmoothing =
            SmoothClarityBrightness(*settings, radius, rect, layout, load, *context.abortTester, Spread(partCount));
        progress.SetProgress(1);
    })};
}
