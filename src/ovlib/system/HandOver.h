#pragma once

#include <QThreadPool>

#include <functional>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

/// Qt's thread pool and event queues hand work to other threads under locks inside Qt, which the thread sanitiser does
/// not see. These two tell it of such a hand-over: what a thread did before `MarkHandOver(token)` happens before what
/// another does after a later `MarkTakeOver(token)`. Outside a build with the thread sanitiser they do nothing.
inline void MarkHandOver([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void MarkTakeOver([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

/// Starts `work` on `pool` so that, for the thread sanitiser too, what the caller did before happens before it. `Kind`
/// names the hand-over: each kind of work has one of its own, so that unrelated work is not taken for ordered. The
/// task takes it over before it reads anything that the caller wrote.
template <typename Kind>
void StartHandedOver(QThreadPool& pool, std::function<void()> work)
{
    static const char token = 0;
    std::function<void()> task = [work = std::move(work)] {
        MarkTakeOver(&token);
        work();
    };
    MarkHandOver(&token);
    pool.start(std::move(task));
}
