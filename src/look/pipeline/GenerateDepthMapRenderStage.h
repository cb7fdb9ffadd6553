#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LensBlurRecord.h"

/// Reads the lens blur's settings and draws its focus map from the selection and the focus regions. The map covers
/// the whole picture, so it is drawn for the first block only.
class GenerateDepthMapRenderStage final : public RenderStage {
public:
    explicit GenerateDepthMapRenderStage(std::shared_ptr<LensBlurRecord> record) : m_record(std::move(record)) {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    double ProgressWeight(const RenderBlockContext& /*context*/) const override { return 0.02; }

private:
    void DrawStrip(const RenderBlockContext& context, const IntRect& strip, FocusCentroidSums& sums,
                   ProgressUpdateSink& progress) const;

    std::shared_ptr<LensBlurRecord> m_record;
};
