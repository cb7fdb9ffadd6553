#pragma once

#include "FrameworkLib/render/RenderStageTask.h"

/// One step of a pipeline. For every block it cuts its work into tasks, which all end before the next stage begins.
class RenderStage {
public:
    virtual ~RenderStage() = default;

    /// The tasks for the current block: about `partCount` of them, or none. Runs alone, on the driver's thread.
    virtual RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) = 0;

    /// The input this stage needs to produce `outputRect`.
    virtual IntRect InputRectFor(const IntRect& outputRect, const RenderBlockContext& /*context*/) const
    {
        return outputRect;
    }

    /// The size, from the origin, to which a block's input is clipped. `proposed` is what the later stages ask for;
    /// it starts as the size of the target.
    virtual Vector2<int> InputClipSize(Vector2<int> proposed, const RenderBlockContext& /*context*/) const
    {
        return proposed;
    }

    /// This stage's share of a block's progress, relative to the other stages.
    virtual double ProgressWeight(const RenderBlockContext& /*context*/) const { return 1; }
};
