// Loaded into the program, it makes the program see a machine of $CORE_COUNT processors, so that a test can render the
// same picture in as many parts as another machine would cut it into.

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) long sysconf(int name) noexcept
{
    using Function = long (*)(int);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "sysconf"));
    static const char* const cores = std::getenv("CORE_COUNT");
    if (cores && *cores && (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF))
        return std::strtol(cores, nullptr, 10);
    return next(name);
}
