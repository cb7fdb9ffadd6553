// Loaded into the program, it stops the program where a file whose name begins with $STOP_BEFORE_RENAMING has been
// written whole and is about to be renamed over its target, so that a test can end the program in that very state,
// however busy the machine is.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) int renameat(int fromFolder, const char* from, int toFolder,
                                                               const char* to)
{
    using Function = int (*)(int, const char*, int, const char*);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "renameat"));
    static const char* const prefix = std::getenv("STOP_BEFORE_RENAMING");
    const char* slash = std::strrchr(from, '/');
    const char* name = slash ? slash + 1 : from;
    if (prefix && *prefix && std::strncmp(name, prefix, std::strlen(prefix)) == 0)
        raise(SIGSTOP);
    return next(fromFolder, from, toFolder, to);
}
