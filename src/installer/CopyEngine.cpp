#include "installer/CopyEngine.h"

#include "FrameworkLib/product/Product.h"
#include "installer/FolderHandle.h"
#include "ovlib/system/FileDescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <ranges>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kProgramMode = 0755;
constexpr mode_t kDataMode = 0644;

/// The work folders beside the items. What an interrupted run leaves of them goes on the next run.
const std::string kWorkStem = ".installing-";
const std::string kStagedName = "item";
const std::string kOldName = "old";

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool IsWorkFolderName(const std::string& name)
{
    return name.size() == kWorkStem.size() + 6 && name.starts_with(kWorkStem);
}

/// To whom installed items go: whoever owns the folder that they are installed below, so that an administrator's
/// installation into a user's own folder leaves files of the user's, and one into a system folder leaves the
/// system's. Without rights, items stay the installing user's.
class Owner {
public:
    explicit Owner(const struct stat& folder)
    {
        if (geteuid() == 0 && folder.st_uid != 0)
            m_handTo = {folder.st_uid, folder.st_gid};
    }

    void Take(int descriptor) const
    {
        if (m_handTo)
            CheckCall(fchown(descriptor, m_handTo->first, m_handTo->second));
    }

    void TakeLink(const FolderHandle& folder, const std::string& name) const
    {
        if (m_handTo)
            CheckCall(
                fchownat(folder.Descriptor(), name.c_str(), m_handTo->first, m_handTo->second, AT_SYMLINK_NOFOLLOW));
    }

private:
    std::optional<std::pair<uid_t, gid_t>> m_handTo;
};

/// A descriptor that was opened, or the open's failure thrown.
FileDescriptor Opened(int descriptor)
{
    return FileDescriptor(CheckCall(descriptor));
}

void ThrowIfFailed(int code)
{
    if (code != 0)
        throw std::system_error(code, std::generic_category());
}

void CopyBytes(int from, int to)
{
    std::vector<std::byte> buffer(1 << 18);
    for (;;) {
        const TransferResult read = ReadFull(from, buffer);
        ThrowIfFailed(read.error);
        ThrowIfFailed(WriteFull(to, std::span(buffer).first(read.count)));
        if (read.count < buffer.size())
            return;
    }
}

/// A new file in `folder`, with its content, mode and owner, and on the disk when this returns.
void WriteNewFile(const FolderHandle& folder, const std::string& name, mode_t mode, const Owner& owner,
                  const std::function<void(int)>& write)
{
    FileDescriptor file =
        Opened(openat(folder.Descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    write(file.Get());
    CheckCall(fchmod(file.Get(), mode));
    owner.Take(file.Get());
    CheckCall(fsync(file.Get()));
    // Closing reports what the disk could not take.
    ThrowIfFailed(file.Close());
}

/// Copies an entry of the payload. Folders and programs become 0755 and other files 0644, whatever they were; files
/// keep their modification dates. Links are copied as links, never followed.
void CopyEntry(const FolderHandle& from, const std::string& name, const FolderHandle& to, const std::string& copyName,
               const Owner& owner)
{
    const auto status = from.Status(name);
    if (!status)
        throw std::system_error(ENOENT, std::generic_category());

    if (S_ISLNK(status->st_mode)) {
        std::array<char, 4096> target{};
        const ssize_t length = CheckCall(readlinkat(from.Descriptor(), name.c_str(), target.data(), target.size()));
        if (std::size_t(length) == target.size())
            throw std::system_error(ENAMETOOLONG, std::generic_category());
        CheckCall(
            symlinkat(std::string(target.data(), std::size_t(length)).c_str(), to.Descriptor(), copyName.c_str()));
        owner.TakeLink(to, copyName);
    } else if (S_ISDIR(status->st_mode)) {
        const FolderHandle source = from.Open(name);
        const FolderHandle copy = to.Make(copyName, 0700);
        for (const std::string& entry : source.EntryNames())
            CopyEntry(source, entry, copy, entry, owner);
        CheckCall(fchmod(copy.Descriptor(), kFolderMode));
        owner.Take(copy.Descriptor());
        copy.Sync();
    } else if (S_ISREG(status->st_mode)) {
        const FileDescriptor source =
            Opened(openat(from.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        const mode_t mode = (status->st_mode & 0111) != 0 ? kProgramMode : kDataMode;
        // The copy keeps its source's date, by which a later installation decides whether to replace it.
        const timespec times[2] = {{0, UTIME_OMIT}, status->st_mtim};
        WriteNewFile(to, copyName, mode, owner, [&](int copy) {
            CopyBytes(source.Get(), copy);
            CheckCall(futimens(copy, times));
        });
    } else {
        throw std::runtime_error("The payload holds something that is neither file, folder nor link.");
    }
}

/// The changes of one installation, each of which is whole once it is made. Every folder below the plan's chosen
/// folders is reached from them without following links.
class CopyEngine {
public:
    explicit CopyEngine(const InstallPlan& plan) : m_roots(plan.plugInFolders)
    {
        m_roots << plan.prefix;
        std::sort(m_roots.begin(), m_roots.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    CopyEngine(const CopyEngine&) = delete;
    CopyEngine& operator=(const CopyEngine&) = delete;

    ~CopyEngine()
    {
        for (const auto& [folder, name] : m_workFolders) {
            try {
                folder->Remove(name);
                folder->Sync();
            } catch (const std::exception&) {
                // The next run removes it.
            }
        }
        // Those that nothing was installed into.
        for (const auto& [folder, name] : m_newFolders | std::views::reverse)
            unlinkat(folder->Descriptor(), name.c_str(), AT_REMOVEDIR);
    }

    /// Puts the item in its place, or leaves there what was there.
    void Install(const InstallPlan::Item& item)
    {
        Stage(item);
        try {
            SwapIn(m_staged.size() - 1);
        } catch (const std::exception&) {
            TakeBackSwaps();
            throw;
        }
        m_swaps.clear();
    }

    /// Removes an older copy of a plug-in. It must be a plain file; a folder on the way to it that is missing means
    /// that there is nothing to remove.
    void Remove(const QString& path)
    {
        Doom(path);
        RemoveDoomed(m_doomed.size() - 1);
    }

private:
    enum class Kind { MovedIn, MovedAside, Exchanged };

    struct Staged {
        FolderHandle* folder; ///< Holds the destination.
        FolderHandle work;
        std::string name; ///< The destination's.
    };

    /// Makes the item in a work folder beside its destination.
    void Stage(const InstallPlan::Item& item)
    {
        const QFileInfo destination(item.destination);
        FolderHandle& folder = FolderAt(destination.path());
        const std::string workName = folder.MakeUnique(kWorkStem);
        m_workFolders.emplace_back(&folder, workName);
        FolderHandle work = folder.Open(workName);

        const Owner& owner = m_owners.at(RootOf(item.destination));
        if (item.source.isEmpty()) {
            WriteNewFile(work, kStagedName, kDataMode, owner,
                         [&](int file) { ThrowIfFailed(WriteFull(file, std::as_bytes(std::span(item.content)))); });
        } else {
            const QFileInfo source(item.source);
            CopyEntry(FolderHandle::AtPath(Native(source.path())), Native(source.fileName()), work, kStagedName, owner);
        }
        work.Sync();
        m_staged.push_back({&folder, std::move(work), Native(destination.fileName())});
    }

    /// Puts a staged item in place in one step; the earlier version, if any, goes into the work folder.
    void SwapIn(std::size_t index)
    {
        const Staged& staged = m_staged.at(index);
        const int folder = staged.folder->Descriptor();
        const int work = staged.work.Descriptor();
        if (!staged.folder->Status(staged.name)) {
            Swap(index, Kind::MovedIn);
        } else if (renameat2(work, kStagedName.c_str(), folder, staged.name.c_str(), RENAME_EXCHANGE) == 0) {
            m_swaps.emplace_back(index, Kind::Exchanged);
        } else if (errno == EINVAL || errno == ENOSYS) { // A file system that cannot exchange.
            Swap(index, Kind::MovedAside);
            Swap(index, Kind::MovedIn);
        } else {
            CheckCall(-1);
        }
        staged.folder->Sync();
        staged.work.Sync();
    }

    void Doom(const QString& path)
    {
        const QString root = RootOf(path);
        const QStringList names = path.mid(root.size() + 1).split('/');
        std::optional<FolderHandle> folder = FolderHandle::AtPath(Native(root));
        for (const QString& name : names.mid(0, names.size() - 1)) {
            if (!folder->Status(Native(name))) {
                m_doomed.emplace_back();
                return;
            }
            folder = folder->Open(Native(name));
        }
        const std::string name = Native(names.last());
        const auto status = folder->Status(name);
        if (status && !S_ISREG(status->st_mode))
            throw std::runtime_error("This is not a file.");
        m_doomed.emplace_back();
        if (status)
            m_doomed.back().emplace(std::move(*folder), name);
    }

    void RemoveDoomed(std::size_t index)
    {
        if (const auto& doomed = m_doomed.at(index)) {
            CheckCall(unlinkat(doomed->first.Descriptor(), doomed->second.c_str(), 0));
            doomed->first.Sync();
        }
    }

    /// Takes back the steps of an item that could not be put in its place as a whole.
    void TakeBackSwaps()
    {
        for (const auto& [index, kind] : m_swaps | std::views::reverse) {
            try {
                TakeBack(m_staged[index], kind);
            } catch (const std::exception&) {
                // What cannot be taken back stays as it is.
            }
        }
        m_swaps.clear();
    }

    void Swap(std::size_t index, Kind kind)
    {
        const Staged& staged = m_staged[index];
        const int folder = staged.folder->Descriptor();
        const int work = staged.work.Descriptor();
        if (kind == Kind::MovedIn)
            CheckCall(renameat(work, kStagedName.c_str(), folder, staged.name.c_str()));
        else
            CheckCall(renameat(folder, staged.name.c_str(), work, kOldName.c_str()));
        m_swaps.emplace_back(index, kind);
    }

    static void TakeBack(const Staged& staged, Kind kind)
    {
        const int folder = staged.folder->Descriptor();
        const int work = staged.work.Descriptor();
        if (kind == Kind::Exchanged)
            CheckCall(renameat2(work, kStagedName.c_str(), folder, staged.name.c_str(), RENAME_EXCHANGE));
        else if (kind == Kind::MovedIn)
            CheckCall(renameat(folder, staged.name.c_str(), work, kStagedName.c_str()));
        else
            CheckCall(renameat(work, kOldName.c_str(), folder, staged.name.c_str()));
        staged.folder->Sync();
    }

    /// The chosen folder that the path lies in or below, the innermost one if several do.
    QString RootOf(const QString& path) const
    {
        const auto root = std::ranges::find_if(
            m_roots, [&](const QString& root) { return path == root || path.startsWith(root + '/'); });
        if (root == m_roots.end())
            throw std::runtime_error("The path lies outside the chosen folders.");
        return *root;
    }

    /// The folder, made if it is missing, with the work of an interrupted run in it removed.
    FolderHandle& FolderAt(const QString& path)
    {
        if (const auto known = m_folders.find(path); known != m_folders.end())
            return known->second;

        const QString root = RootOf(path);
        if (path == root) {
            FolderHandle& folder = m_folders.emplace(path, OpenMaking(path)).first->second;
            RemoveWork(folder);
            return folder;
        }

        FolderHandle& parent = FolderAt(QFileInfo(path).path());
        const std::string name = Native(QFileInfo(path).fileName());
        const Owner& owner = m_owners.at(root);
        std::optional<FolderHandle> folder;
        if (parent.Status(name)) {
            folder = parent.Open(name);
            // A folder of the company's own, which an earlier installation may have left open to others.
            if (path.mid(root.size()).split('/').contains(CompanyName())) {
                struct stat status {};
                CheckCall(fstat(folder->Descriptor(), &status));
                if (geteuid() == 0 || status.st_uid == geteuid()) {
                    CheckCall(fchmod(folder->Descriptor(), kFolderMode));
                    owner.Take(folder->Descriptor());
                }
            }
        } else {
            folder = MakeFolder(parent, name, owner);
        }
        FolderHandle& made = m_folders.emplace(path, std::move(*folder)).first->second;
        RemoveWork(made);
        return made;
    }

    /// A chosen folder, and the owner of what goes below it. Links on the way to it are followed.
    FolderHandle OpenMaking(const QString& path)
    {
        try {
            FolderHandle folder = FolderHandle::AtPath(Native(path));
            if (!m_owners.contains(path)) {
                struct stat status {};
                CheckCall(fstat(folder.Descriptor(), &status));
                m_owners.emplace(path, Owner(status));
            }
            return folder;
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::no_such_file_or_directory || QFileInfo(path).isRoot())
                throw;
        }

        // Below the nearest folder that exists, and owned as it is.
        const QString parentPath = QFileInfo(path).path();
        if (!m_folders.contains(parentPath))
            m_folders.emplace(parentPath, OpenMaking(parentPath));
        FolderHandle& parent = m_folders.at(parentPath);
        const Owner owner = m_owners.at(parentPath);
        m_owners.emplace(path, owner);
        return MakeFolder(parent, Native(QFileInfo(path).fileName()), owner);
    }

    FolderHandle MakeFolder(FolderHandle& parent, const std::string& name, const Owner& owner)
    {
        FolderHandle folder = parent.Make(name, kFolderMode);
        m_newFolders.emplace_back(&parent, name);
        owner.Take(folder.Descriptor());
        parent.Sync();
        return folder;
    }

    static void RemoveWork(const FolderHandle& folder)
    {
        bool removed = false;
        for (const std::string& name : folder.EntryNames()) {
            if (const auto status = IsWorkFolderName(name) ? folder.Status(name) : std::nullopt;
                status && S_ISDIR(status->st_mode)) {
                folder.Remove(name);
                removed = true;
            }
        }
        if (removed)
            folder.Sync();
    }

    QStringList m_roots;
    std::map<QString, Owner> m_owners;
    std::map<QString, FolderHandle> m_folders; ///< Its nodes stay where they are, so pointers to them hold.
    std::vector<std::pair<FolderHandle*, std::string>> m_newFolders;
    std::vector<std::pair<FolderHandle*, std::string>> m_workFolders;
    std::vector<Staged> m_staged;
    std::vector<std::pair<std::size_t, Kind>> m_swaps;
    std::vector<std::optional<std::pair<FolderHandle, std::string>>> m_doomed;
};

QString Reason(const std::system_error& error)
{
    if (error.code() == std::errc::too_many_symbolic_link_levels || error.code() == std::errc::not_a_directory)
        return QCoreApplication::translate("Installer", "A link or a file lies where a folder should be.");
    return QString::fromStdString(error.code().message());
}

/// What went wrong with `work` on the path, if anything did.
std::optional<InstallFailure> Failing(const QString& path, const std::function<void()>& work)
{
    try {
        work();
        return std::nullopt;
    } catch (const std::system_error& error) {
        return InstallFailure{path, Reason(error)};
    } catch (const std::exception& error) {
        return InstallFailure{path, error.what()};
    }
}

} // namespace

std::vector<InstallFailure> CarryOutPlan(const InstallPlan& plan,
                                         const std::function<void(const InstallPlan::Item&)>& onItem,
                                         const std::function<void(const InstallFailure&)>& onFailure)
{
    std::vector<InstallFailure> failures;
    const auto fail = [&](InstallFailure failure) {
        if (onFailure)
            onFailure(failure);
        failures.push_back(std::move(failure));
    };
    CopyEngine engine(plan);
    const auto installFor = [&](int host) {
        for (const InstallPlan::Item& item : plan.items) {
            if (item.host != host)
                continue;
            onItem(item);
            if (auto failure = Failing(item.destination, [&] { engine.Install(item); }))
                fail(std::move(*failure));
        }
    };

    // What every host shares goes in as far as it can; each host then waits for all before it to have succeeded.
    installFor(InstallPlan::kEveryHost);
    for (int host = 0; host < plan.plugInFolders.size(); ++host) {
        const std::size_t earlier = failures.size();
        installFor(host);
        // The older copies of the plug-ins go only once the new ones are in place, so that the host keeps one.
        const bool installed = failures.size() == earlier;
        for (const QString& path : plan.obsolete) {
            if (!installed || plan.HostOf(path) != host)
                continue;
            if (auto failure = Failing(path, [&] { engine.Remove(path); }))
                fail(std::move(*failure));
        }
        if (!failures.empty())
            break;
    }
    return failures;
}
