/*
 * Gives access to folders through open descriptors, so that a lookup starts at a folder already
 * held instead of walking a path again. AtPath yields the first handle, Open and Make derive
 * further ones from it, and the other methods act on names inside the handle's folder. CheckCall
 * turns a negative result into an exception made from errno.
 */
#include "installer/FolderHandle.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

FolderHandle FolderHandle::AtPath(const std::string& path)
{
    return FolderHandle(CheckCall(open(path.c_str(), kFolderFlags)));
}

FolderHandle FolderHandle::Open(const std::string& name) const
{
    return FolderHandle(CheckCall(openat(Descriptor(), name.c_str(), kFolderFlags | O_NOFOLLOW)));
}

FolderHandle FolderHandle::Make(const std::string& name, mode_t mode) const
{
    // Created as 0700, so that other users cannot get in before it is opened. The mask may cut the
    // mode given to mkdirat but not that of fchmod: 0775 stays 0775 under a mask of 022.
    CheckCall(mkdirat(Descriptor(), name.c_str(), 0700));
    FolderHandle folder = Open(name);
    CheckCall(fchmod(folder.Descriptor(), mode));
    return folder;
}

std::string FolderHandle::MakeUnique(const std::string& stem) const
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The creation itself tests whether the name is free, which leaves no gap between check and
    // use. EEXIST leads to another draw.
    for (;;) {
        std::string name = stem;
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        if (mkdirat(Descriptor(), name.c_str(), 0700) == 0)
            return name;
        if (errno != EEXIST)
            CheckCall(-1);
    }
}

std::optional<struct stat> FolderHandle::Status(const std::string& name) const
{
    struct stat status {};
    if (fstatat(Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return status;
    if (errno != ENOENT)
        CheckCall(-1);
    return std::nullopt;
}

std::vector<std::string> FolderHandle::EntryNames() const
{
    // The listing gets a descriptor of its own, which it closes.
    DIR* listing = fdopendir(CheckCall(openat(Descriptor(), ".", kFolderFlags)));
    if (!listing)
        CheckCall(-1);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(listing);
    return names;
}

void FolderHandle::Remove(const std::string& name) const
{
    const auto status = Status(name);
    if (!status)
        return;
    if (S_ISDIR(status->st_mode)) {
        // AT_REMOVEDIR needs an empty folder, so the entries go first.
        const FolderHandle folder = Open(name);
        for (const std::string& entry : folder.EntryNames())
            folder.Remove(entry);
    }
    CheckCall(unlinkat(Descriptor(), name.c_str(), S_ISDIR(status->st_mode) ? AT_REMOVEDIR : 0));
}

void FolderHandle::Sync() const
{
    CheckCall(fsync(Descriptor()));
}
