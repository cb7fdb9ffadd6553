#pragma once

#include "ovlib/system/FileDescriptor.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <cerrno>

#include <sys/stat.h>

/// An open folder. Whatever lies below it is reached relative to it and never through a symbolic link, so that nobody
/// who may write inside it can send a file operation elsewhere, however the folder changes meanwhile. Failures throw
/// `std::system_error`.
class FolderHandle {
public:
    /// The folder at an absolute path; links on the way to it are followed, since whoever named it chose them.
    static FolderHandle AtPath(const std::string& path);

    int Descriptor() const { return m_descriptor.Get(); }

    /// The folder `name` inside this one; ELOOP or ENOTDIR when a link or a file lies there.
    FolderHandle Open(const std::string& name) const;

    /// A new folder `name` with `mode`, whatever the process's mask; EEXIST when something lies there.
    FolderHandle Make(const std::string& name, mode_t mode) const;

    /// A new folder open to its owner alone, named `stem` and six characters that no entry has yet.
    std::string MakeUnique(const std::string& stem) const;

    /// The entry itself, not what a link leads to; none when nothing lies there.
    std::optional<struct stat> Status(const std::string& name) const;

    std::vector<std::string> EntryNames() const;

    /// Removes the entry and, if it is a folder, everything in it; links are removed, never followed.
    void Remove(const std::string& name) const;

    /// Brings the folder's entries to the disk.
    void Sync() const;

private:
    explicit FolderHandle(int descriptor) : m_descriptor(descriptor) {}

    FileDescriptor m_descriptor;
};

/// Throws `std::system_error` with `errno` when a system call returned a negative value, else gives that value back.
template <typename Result>
Result CheckCall(Result result)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category());
    return result;
}
