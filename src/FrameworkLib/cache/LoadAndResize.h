#pragma once

#include "FrameworkLib/tasks/OVThread.h"

#include <functional>
#include <utility>

/// One of the media cache's workers.
class LoadAndResize : public OVThread {
public:
    ~LoadAndResize() override { StopAndWait(); }

    void process() override { std::exchange(work, {})(); }

    /// Set while the worker is idle, before each start.
    std::function<void()> work;
};
