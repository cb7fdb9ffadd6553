// Highway measures the resolution of its timer when its library loads: 65536 pairs of timer reads, 4 to 5 ms on a
// virtual machine, at the start of every run. Only its benchmark helpers use the figure, and the program measures
// nothing with them, so the program's own definition, which the dynamic linker prefers to the library's, answers at
// once with the finest resolution there is, one tick.

#include <hwy/nanobenchmark.h>

namespace hwy::platform {

uint64_t TimerResolution()
{
    return 1;
}

} // namespace hwy::platform
