// Loaded before the C library into a drill's writer, it makes the folders behave like those of a file system without
// unnamed temporary files, such as many FUSE mounts: opening with O_TMPFILE fails as it does there.

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

// RTLD_NEXT searches only the objects loaded after this one, so the wrappers below reach the C
// library's own function; an ordinary lookup by name could find the wrapper again and recurse
// without end.
template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool IsUnnamed(int flags)
{
    // O_TMPFILE contains the O_DIRECTORY bit, so a test for a non-zero result would also refuse
    // plain opens of folders; the whole mask must match.
    return (flags & O_TMPFILE) == O_TMPFILE;
}

mode_t ModeOf(int flags, va_list rest)
{
    // A caller passes a mode only when a file may be created, and reading an argument that was not
    // passed is undefined, so the flags must decide first.
    return (flags & O_CREAT) != 0 || IsUnnamed(flags) ? va_arg(rest, mode_t) : 0;
}

int OpenAt(const char* name, int dirFd, const char* path, int flags, va_list rest)
{
    if (IsUnnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Function = int (*)(int, const char*, int, ...);
    // The name must be that of the exported wrapper, so that openat64 goes on to openat64 and not
    // to openat.
    return Next<Function>(name)(dirFd, path, flags, ModeOf(flags, rest));
}

int Open(const char* name, const char* path, int flags, va_list rest)
{
    if (IsUnnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Function = int (*)(const char*, int, ...);
    return Next<Function>(name)(path, flags, ModeOf(flags, rest));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = Open("open", path, flags, rest);
    va_end(rest);
    return fd;
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = Open("open64", path, flags, rest);
    va_end(rest);
    return fd;
}

__attribute__((visibility("default"))) int openat(int dirFd, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenAt("openat", dirFd, path, flags, rest);
    va_end(rest);
    return fd;
}

__attribute__((visibility("default"))) int openat64(int dirFd, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenAt("openat64", dirFd, path, flags, rest);
    va_end(rest);
    return fd;
}
}
