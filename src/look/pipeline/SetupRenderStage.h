#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LookRenderData.h"

/// The look's first stage. It touches no pixels, but fills the record that the later stages share, at the start of
/// every block.
class SetupRenderStage final : public RenderStage {
public:
    explicit SetupRenderStage(LookRenderData& data) : m_data(data) {}

    /// One task, whatever the part count.
    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const IntRect& scaledRegionRect, const RenderBlockContext& context,
                         Vector2<int>& clipSize) const override;
    double ProgressWeight(const RenderBlockContext& /*context*/) const override { return 0; }

private:
    friend class SetupRenderStageTask;

    void FillRecord(const RenderBlockContext& context);
    void FillLensBlurFields(const RenderBlockContext& context);

    LookRenderData& m_data;
};
