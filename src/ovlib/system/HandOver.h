#pragma once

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
