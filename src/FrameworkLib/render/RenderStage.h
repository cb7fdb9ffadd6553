#pragma once

#include "FrameworkLib/render/RenderStageTask.h"

/// One step of a pipeline. For every block it cuts its work into tasks, which all end before the next stage begins.
class RenderStage {
public:
    virtual ~RenderStage() = default;

    /// The tasks for the current block: about `partCount` of them, or none. Runs alone, on the driver's thread.
    virtual RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) = 0;

    /// The input this stage needs to produce `outputRect`. It may replace `clipSize`, the size from the origin to
    /// which a block's input is clipped: what the later stages ask for, at first the size of the target.
    virtual IntRect InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                 const RenderBlockContext& /*context*/, Vector2<int>& /*clipSize*/) const
    {
        return outputRect;
    }

    /// Whether, as the last stage, it hands over each part of the output that it finishes, through the context's
    /// `partFinished`, as soon as it has written it.
    virtual bool HandsOverFinishedParts() const { return false; }

    /// This stage's share of a block's progress, relative to the other stages.
    virtual double ProgressWeight(const RenderBlockContext& /*context*/) const { return 1; }
};
