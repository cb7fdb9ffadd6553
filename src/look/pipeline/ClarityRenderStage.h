#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LookRenderData.h"

/// Smooths the picture's brightness for clarity before the main stage, over the whole of the picture that the render
/// needs: the smoothing carries far beyond any tile's margin, and so every tile, and every part count, adds the detail
/// that one picture would.
class ClarityRenderStage final : public RenderStage {
public:
    explicit ClarityRenderStage(LookRenderData& data) : m_data(data) {}

    /// None when the look has no clarity, and none after the first block unless the lens blur makes the colours anew
    /// for each.
    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;

    double ProgressWeight(const RenderBlockContext& /*context*/) const override { return 0.1; }

private:
    LookRenderData& m_data;
};
