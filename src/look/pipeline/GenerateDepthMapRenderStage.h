#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LensBlurRecord.h"
#include "look/pipeline/LookRenderData.h"

/// Reads the lens blur's settings and draws its focus map from the selection and the focus regions, over the whole
/// picture, into the map that the set-up stage gives every block.
class GenerateDepthMapRenderStage final : public RenderStage {
public:
    GenerateDepthMapRenderStage(LookRenderData& data, std::shared_ptr<LensBlurRecord> record)
        : m_data(data), m_record(std::move(record))
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    double ProgressWeight(const RenderBlockContext& /*context*/) const override { return 0.02; }

private:
    void DrawStrip(const RenderBlockContext& context, const IntRect& strip, FocusCentroidSums& sums,
                   ProgressUpdateSink& progress) const;

    LookRenderData& m_data;
    std::shared_ptr<LensBlurRecord> m_record;
};
