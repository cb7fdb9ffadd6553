/*
 * Makes the tasks of a stage and runs them on several threads. A stage wraps its work in tasks,
 * either one by one or as a tile for each piece of the output view; RunRenderTasks then puts the
 * list in a shared queue from which the calling thread and pool helpers draw. Each task's
 * exceptions become a code, and the gravest code is the result. A failed task does not stop the
 * others from running.
 */
#include "FrameworkLib/render/RenderStageTask.h"

#include "ovlib/system/HandOver.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>

namespace {

class FunctionTask final : public RenderStageTask {
public:
    FunctionTask(const RenderBlockContext& context, std::function<void(ProgressUpdateSink&)> work)
        : RenderStageTask(context), m_work(std::move(work))
    {}

    void Run() override { m_work(GetProgressSink()); }

private:
    std::function<void(ProgressUpdateSink&)> m_work;
};

class FunctionTileTask final : public TileRenderStageTask {
public:
    FunctionTileTask(const RenderBlockContext& context,
                     const std::function<void(OVImageBuffer& tile, ProgressUpdateSink& progress)>& work)
        : TileRenderStageTask(context), m_work(work)
    {}

    void Run() override { m_work(*tile, GetProgressSink()); }

private:
    // A copy for each task, as the tasks run after the call that made them has returned.
    std::function<void(OVImageBuffer&, ProgressUpdateSink&)> m_work;
};

/// Hands out the tasks of one stage to whichever thread asks first. Because the waiting thread takes tasks too, a
/// render never stalls behind a pool that is busy with other renders.
class TaskQueue {
public:
    explicit TaskQueue(const RenderTaskList& tasks) : m_tasks(tasks), m_count(tasks.size()) {}

    // Holds the lock only to claim a task and to record its result, so tasks run in parallel. A
    // helper that starts after the last claim compares two counts and leaves without touching the
    // list.
    void RunRemaining()
    {
        std::unique_lock lock(m_mutex);
        while (m_started < m_count) {
            RenderStageTask& task = *m_tasks[m_started++];
            lock.unlock();
            const OVResult result = ProcessTask(task);
            lock.lock();

            MergeRenderResults(m_result, result);
            if (++m_finished == m_count)
                m_allFinished.notify_one();
        }
    }

    OVResult Wait()
    {
        std::unique_lock lock(m_mutex);
        // Nothing may be left to claim while helpers still run their last tasks; returning then
        // would let the caller destroy tasks in use.
        m_allFinished.wait(lock, [this] { return m_finished == m_count; });
        return m_result;
    }

private:
    const RenderTaskList& m_tasks; ///< Gone once all have finished; a helper that starts later never looks at it.
    const size_t m_count;
    size_t m_started = 0;
    size_t m_finished = 0;
    OVResult m_result;
    std::mutex m_mutex;
    std::condition_variable m_allFinished;
};

int Gravity(OVResult result)
{
    switch (result.code) {
    case OVResult::OutOfMemory:
        return 3;
    case OVResult::Failure:
        return 2;
    case OVResult::Aborted:
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::shared_ptr<RenderStageTask> MakeRenderTask(const RenderBlockContext& context,
                                                std::function<void(ProgressUpdateSink&)> work)
{
    return std::make_shared<FunctionTask>(context, std::move(work));
}

RenderTaskList MakeTileTasks(int partCount, const RenderBlockContext& context,
                             const std::function<void(OVImageBuffer&, ProgressUpdateSink&)>& work)
{
    RenderTaskList tasks;
    if (!context.outputView)
        return tasks;

    const std::vector<IntRect> pieces = context.outputView->rect.DivideIntoSquares(partCount);
    for (const IntRect& piece : pieces) {
        if (piece.IsEmpty())
            continue;
        auto task = std::make_shared<FunctionTileTask>(context, work);
        task->tile = std::make_shared<OVImageBuffer>(*context.outputView, piece);
        task->tileIndex = static_cast<int>(tasks.size());
        task->tileCount = static_cast<int>(pieces.size());
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// Patches at the right and bottom edges are clipped to the tile. With a height of 100 and patches
// 40 high, the last row is 20 high and progress goes 0.4, 0.8, 1.0. Both sides of the patch size
// must be positive, or the loops never advance.
void ForEachPatch(const IntRect& tile, Vector2<int> patchSize, ProgressUpdateSink& progress,
                  const std::function<void(const IntRect&)>& work)
{
    for (int top = tile.top; top < tile.bottom; top += patchSize.y) {
        for (int left = tile.left; left < tile.right; left += patchSize.x)
            work(tile.Intersection({left, top, left + patchSize.x, top + patchSize.y}));
        progress.SetProgress(std::min(double(top + patchSize.y - tile.top) / tile.Height(), 1.0));
    }
}

OVResult ProcessTask(RenderStageTask& task)
{
    try {
        return OVResult::Catching([&] { task.Run(); });
    } catch (...) {
        // An exception that escaped would skip the count of finished tasks that the waiting thread
        // relies on.
        return OVResult::Failure;
    }
}

void MergeRenderResults(OVResult& total, OVResult part)
{
    // Between equals the earlier code stays.
    if (Gravity(part) > Gravity(total))
        total = part;
}

OVResult RunRenderTasks(const RenderTaskList& tasks)
{
    const auto queue = std::make_shared<TaskQueue>(tasks);

    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = std::min(static_cast<int>(tasks.size()), pool.maxThreadCount());
    // Counts from 1 because the caller is a worker too: 8 tasks and a pool of 4 give 3 helpers. An
    // empty list starts none, and Wait returns at once.
    for (int helper = 1; helper < threads; ++helper)
        StartHandedOver<struct RenderHelpers>(pool, [queue] { queue->RunRemaining(); });

    queue->RunRemaining();
    return queue->Wait();
}
