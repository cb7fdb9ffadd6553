#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"

#include <functional>
#include <vector>

/// One share of a stage's work on a block. The tasks of a stage run at the same time, so each writes only what is its
/// own.
class RenderStageTask {
public:
    explicit RenderStageTask(const RenderBlockContext& context) : m_context(context) {}
    virtual ~RenderStageTask() = default;

    /// Does the work. Failure is reported by throwing: `RenderAbortException`, `std::bad_alloc` or anything else.
    virtual void Run() = 0;

    /// The stage's share of the progress, common to all its tasks. The driver sets it before `Run`.
    ProgressUpdateSink& GetProgressSink() const { return *m_progressSink; }
    void SetProgressSink(std::shared_ptr<ProgressUpdateSink> sink) { m_progressSink = std::move(sink); }

    const RenderBlockContext& Context() const { return m_context; }

private:
    const RenderBlockContext& m_context;
    std::shared_ptr<ProgressUpdateSink> m_progressSink = std::make_shared<ProgressRange>();
};

/// A task that works on one piece of the block.
class TileRenderStageTask : public RenderStageTask {
public:
    using RenderStageTask::RenderStageTask;

    std::shared_ptr<OVImageBuffer> tile; ///< A view of the stage's target at the piece; null until the stage sets it.
    int tileIndex = 0;                   ///< Among the pieces that are not empty, from 0.
    int tileCount = 0;                   ///< Of the pieces that the block was cut into, empty ones too.
};

using RenderTaskList = std::vector<std::shared_ptr<RenderStageTask>>;

/// A task that runs `work`, handing it the progress sink.
std::shared_ptr<RenderStageTask> MakeRenderTask(const RenderBlockContext& context,
                                                std::function<void(ProgressUpdateSink& progress)> work);

/// How many tiles a stage whose pixels do not depend on their neighbours cuts for each part: the threads take them
/// one by one, so that a core that another program slows holds up the rest for a small tile, not a large one.
inline constexpr int kPointwiseTilesPerPart = 4;

/// The tiles for `partCount` parts of such a stage: one for a single part, which has no other thread to wait for.
inline int PointwiseTileCount(int partCount)
{
    return partCount > 1 ? partCount * kPointwiseTilesPerPart : partCount;
}

/// Cuts the block into `partCount` near-square pieces and makes a `TileRenderStageTask` for each that is not empty.
/// The task runs `work` on its tile, a view of the output.
RenderTaskList MakeTileTasks(int partCount, const RenderBlockContext& context,
                             const std::function<void(OVImageBuffer& tile, ProgressUpdateSink& progress)>& work);

/// Calls `work` for the patches of `patchSize` that cover a tile, row by row, and reports progress after each row. Work
/// in several passes is fastest on patches that stay in the cache.
void ForEachPatch(const IntRect& tile, Vector2<int> patchSize, ProgressUpdateSink& progress,
                  const std::function<void(const IntRect& patch)>& work);

/// Runs a task and turns what it throws into a code.
OVResult ProcessTask(RenderStageTask& task);

/// Keeps the graver of two codes: out of memory before failure before cancellation before success.
void MergeRenderResults(OVResult& total, OVResult part);

/// Runs the tasks side by side on the calling thread and Qt's global thread pool, and merges their codes.
OVResult RunRenderTasks(const RenderTaskList& tasks);
