#pragma once

#include "FrameworkLib/render/BlockSize.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/render/RenderPipeline.h"
#include "look/pipeline/LookRenderData.h"

/// The film look: set-up, statistics, the lens blur when it is on, then the main stage of the filter mode. A pipeline
/// serves one render.
class VelumineRenderPipeline final : public RenderPipeline {
public:
    /// `createdMillisecond` varies the grain; `memoryBytes` sizes the blocks.
    explicit VelumineRenderPipeline(int createdMillisecond, std::uint64_t memoryBytes = PhysicalMemoryBytes());

    /// Throws `RenderException` when the filter mode is neither colour film nor black and white. The stages built for
    /// a mode are kept until `Reset`.
    StageList BuildStages(const MediaParams& params) override;
    void Reset(bool resetStages) override;

    /// Without the lens blur, for a look of pixel steps alone.
    bool RendersInPlace(const MediaParams& params) const override;

    /// Squares sized by the memory and the preference for speed.
    std::vector<IntRect> SplitIntoBlocks(const IntRect& area, const MediaParams& params) const override;

private:
    LookRenderData m_data;
    std::uint64_t m_memoryBytes;
    int m_builtForMode = 0; ///< The filter mode of `m_stages`; 0 for none.
    StageList m_stages;
};

/// For the look's kind a pipeline for this machine and this moment, else null: the factory to hand to
/// `SetRenderPipelineFactory`.
std::shared_ptr<RenderPipeline> CreateLookPipeline(int kind = kLookPipelineKind);
