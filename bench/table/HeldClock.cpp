// Preloaded into the application by `speed_table --digests`, so that the grain, which takes its pattern from the
// millisecond at which a render starts, comes out the same in every run. The seconds still pass; only the fraction
// of a second stands still.

#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

extern "C" {

__attribute__((visibility("default"))) int clock_gettime(clockid_t clock, struct timespec* now) noexcept
{
    using ClockFunction = int (*)(clockid_t, struct timespec*);
    static const auto real = reinterpret_cast<ClockFunction>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(clock, now);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        now->tv_nsec = 0;
    return result;
}

__attribute__((visibility("default"))) int gettimeofday(struct timeval* __restrict now,
                                                        void* __restrict /*zone*/) noexcept
{
    struct timespec held {};
    if (clock_gettime(CLOCK_REALTIME, &held) != 0)
        return -1;
    now->tv_sec = held.tv_sec;
    now->tv_usec = 0;
    return 0;
}
}
