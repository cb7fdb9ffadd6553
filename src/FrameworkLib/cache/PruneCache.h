#pragma once

#include "FrameworkLib/tasks/OVThread.h"

#include <functional>

/// The task that prunes the media cache's scaled images, off the workers and off the GUI thread: a worker that finds
/// them over their budget only asks for it.
class PruneCache : public OVThread {
public:
    explicit PruneCache(std::function<void()> prune) : m_prune(std::move(prune)) {}
    ~PruneCache() override { StopAndWait(); }

    /// Read without a lock by the workers and the GUI thread.
    bool IsPruning() const { return m_pruning; }

    void process() override
    {
        m_pruning = true;
        m_prune();
        m_pruning = false;
    }

private:
    const std::function<void()> m_prune;
    std::atomic<bool> m_pruning = false;
};
