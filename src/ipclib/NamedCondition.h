#pragma once

#include "ipclib/IPCMemoryBuffer.h"
#include "ipclib/NamedMutex.h"

#include <chrono>
#include <mutex>

/// A condition between two processes: a counter in a shared file. Signalling increments it; waiters sleep until it
/// moves. A wake-up says no more than that, so the caller checks its own condition again.
class NamedCondition {
public:
    NamedCondition(Create_Only, const std::string& name);
    NamedCondition(Open_Only, const std::string& name);

    /// Wakes every waiter. The caller holds the mutex that the waiters use.
    void notify_one();

    /// Releases `lock` while it waits. Returns whether the counter moved in time. Even a timeout of 0 looks for a
    /// quarter of a millisecond before it reports that nothing moved.
    bool timed_wait(std::chrono::milliseconds timeout, std::unique_lock<NamedMutex>& lock);

    void setOwnership(bool owner) { m_buffer.setOwnership(owner); }

private:
    std::uint32_t& Counter() const;

    IPCMemoryBuffer m_buffer;
};
