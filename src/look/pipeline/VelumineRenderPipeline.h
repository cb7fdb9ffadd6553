#pragma once

#include "FrameworkLib/render/BlockSize.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/render/RenderPipeline.h"
#include "look/pipeline/LookRenderData.h"

/// The film look: set-up, statistics, the lens blur when it is on, then the main stage of the filter mode. A pipeline
/// serves one render.
class VelumineRenderPipeline final : public RenderPipeline {
public:
    /// `createdMillisecond` (0..999) varies the random patterns; `memoryBytes` sizes the blocks.
    explicit VelumineRenderPipeline(int createdMillisecond, std::uint64_t memoryBytes = PhysicalMemoryBytes());

    /// Throws `RenderException` when the filter mode is neither colour film nor black and white. The stages built for
    /// a mode are kept until `Reset`.
    StageList BuildStages(const MediaParams& params) override;
    void Reset(bool resetStages) override;

    /// Without the lens blur, for a look of pixel steps alone.
    bool RendersInPlace(const MediaParams& params) const override;

    /// Squares sized by the memory and the preference for speed.
    std::vector<IntRect> SplitIntoBlocks(const IntRect& area, const MediaParams& params) const override;

    /// What the stages hand on to each other, through the pipeline they belong to.
    LookRenderData& LookData() { return m_lookData; }
    const LookRenderData& LookData() const { return m_lookData; }

    /// Added to the seeds of the random patterns, so that they differ from one render to the next.
    int CreatedMillisecond() const { return m_createdMillisecond; }

private:
    LookRenderData m_lookData;
    int m_createdMillisecond;
    int m_builtForMode = 0; ///< The filter mode, as a number, that the stages were built for; 0 for none.
    std::uint64_t m_memoryBytes;
    StageList m_stages;
};

/// For the look's kind a pipeline for this machine, stamped with the millisecond of the clock's time, else null: the
/// factory to hand to `SetRenderPipelineFactory`.
std::shared_ptr<RenderPipeline> CreateLookPipeline(int kind = kLookPipelineKind);
