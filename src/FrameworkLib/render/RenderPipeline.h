#pragma once

#include "FrameworkLib/render/RenderStage.h"

/// An ordered list of stages that `RenderInBlocks` runs over each block of the output.
class RenderPipeline {
public:
    using StageList = std::vector<std::shared_ptr<RenderStage>>;

    virtual ~RenderPipeline() = default;

    /// The stages for one render, in the order they run. They may refer to the pipeline, which outlives them.
    virtual StageList BuildStages(const MediaParams& params) = 0;

    /// Called by the driver before `BuildStages`, with the job's wish to have the stages built afresh.
    virtual void Reset(bool /*resetStages*/) {}

    /// The blocks in which `area` is rendered, in rendering order.
    virtual std::vector<IntRect> SplitIntoBlocks(const IntRect& area, const MediaParams& /*params*/) const
    {
        return {area};
    }

    /// Whether a render with `params` may write its output over its input: every stage reads a pixel of the input only
    /// before it writes that pixel of the output, and never reads a pixel of the output that another tile or block
    /// has written. The stages then see `RenderBlockContext::inPlace`.
    virtual bool RendersInPlace(const MediaParams& /*params*/) const { return false; }

    /// The rectangle that the output must cover.
    virtual IntRect MapOutputRect(const IntRect& scaledRegionRect, const IntRect& /*imageRect*/,
                                  const MediaParams& /*params*/, double /*inverseMeanScale*/) const
    {
        return scaledRegionRect;
    }

    /// A rectangle of the source in the output's coordinates; the same one, for every pipeline there is.
    virtual IntRect MapRect(const IntRect& rect) const { return rect; }
};
