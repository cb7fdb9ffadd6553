#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LookRenderData.h"

/// Measures the whole picture, whatever part of it is rendered, for the basic tone panel.
class GlobalStatsRenderStage final : public RenderStage {
public:
    explicit GlobalStatsRenderStage(LookRenderData& data) : m_data(data) {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;

    IntRect InputRectFor(const IntRect& /*outputRect*/, const IntRect& /*scaledRegionRect*/,
                         const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const override
    {
        return context.targetRect;
    }

    double ProgressWeight(const RenderBlockContext& /*context*/) const override { return 0.02; }

private:
    LookRenderData& m_data;
};
