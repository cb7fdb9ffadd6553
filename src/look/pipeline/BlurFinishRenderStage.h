#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LensBlurRecord.h"
#include "look/pipeline/LookRenderData.h"

class VelumineRenderPipeline;

/// What follows once the whole block is blurred: softens the edge of the selection and adds the blur's grain. After
/// the last block the focus map is let go, so that it no longer takes memory while the look is applied. A block that
/// was handed to the main stage in tiles was finished tile by tile.
class BlurFinishRenderStage final : public RenderStage {
public:
    BlurFinishRenderStage(VelumineRenderPipeline& pipeline, std::shared_ptr<LensBlurRecord> record)
        : m_pipeline(pipeline), m_record(std::move(record))
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    double ProgressWeight(const RenderBlockContext& /*context*/) const override { return 0.05; }

    /// Finishes `planes`, blurred planes of the block or a part of them. The selection's edge is softened within them
    /// alone.
    static void FinishPlanes(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline,
                             const LensBlurRecord& record, FloatPlanes& planes, const FloatPlane& focusMap);

private:
    VelumineRenderPipeline& m_pipeline;
    std::shared_ptr<LensBlurRecord> m_record;
};
