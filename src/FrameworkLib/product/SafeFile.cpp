#include "FrameworkLib/product/SafeFile.h"

#include "FrameworkLib/product/SafeFileSteps.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Temporary files are named ".<name>" + kTag + kRandomLength letters or digits.
constexpr std::string_view kTag = ".velumine-";
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kLongestName = NAME_MAX;

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsTemporaryName(std::string_view name)
{
    constexpr std::size_t kSuffix = kTag.size() + kRandomLength;
    if (name.size() < 2 + kSuffix || name.front() != '.' || name.substr(name.size() - kSuffix, kTag.size()) != kTag)
        return false;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    return std::ranges::all_of(random, IsLetterOrDigit);
}

/// A fresh temporary name for a file called `name`, shortened where need be so that it stays a legal name.
std::string TemporaryNameFor(std::string_view name)
{
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::size_t stem = std::min(name.size(), kLongestName - 1 - kTag.size() - kRandomLength);
    while (stem > 0 && stem < name.size() && (static_cast<unsigned char>(name[stem]) & 0xC0) == 0x80)
        --stem; // Not inside a character.

    std::string temporary = "." + std::string(name.substr(0, stem)) + std::string(kTag);
    for (std::size_t i = 0; i < kRandomLength; ++i)
        temporary += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(kLetters.size()))];
    return temporary;
}

int RemoveInterruptedWritesIn(int folder)
{
    FileDescriptor copy(::dup(folder));
    DIR* listing = ::fdopendir(copy.Get());
    if (!listing)
        return 0;
    copy.Release(); // The listing closes it.

    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!IsTemporaryName(name))
            continue;
        const FileDescriptor file(::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        // A running write holds its file; a killed one holds nothing.
        if (file && HoldAsWriter(folder, entry->d_name, file.Get(), &opened) && S_ISREG(opened.st_mode) &&
            ::unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

/// Once per folder and process: what a killed write left must not pile up, and a folder of many photographs should
/// not be listed at every write.
void RemoveInterruptedWritesOnce(int folder, const std::string& path)
{
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        const std::lock_guard lock(mutex);
        if (!done.insert(path).second)
            return;
    }
    RemoveInterruptedWritesIn(folder);
}

/// The file being written. It has a name only where the file system has no unnamed files, or once it is linked in.
struct Temporary {
    FileDescriptor fd;
    std::string name;
};

bool SetError(FileWriteError* error, int code, const QString& what)
{
    if (error)
        *error = {code, what + ": " + qt_error_string(code)};
    return false;
}

/// Opens an unnamed file in the folder, or else a named one that the file's lock marks as being written.
bool OpenTemporary(int folder, std::string_view target, mode_t mode, Temporary& temporary, FileWriteError* error)
{
    temporary.fd.Reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (temporary.fd)
        return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return SetError(error, errno, QStringLiteral("Cannot create a file in the folder"));

    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = TemporaryNameFor(target);
        temporary.fd.Reset(
            ::openat(folder, temporary.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!temporary.fd && errno == EEXIST)
            continue;
        if (!temporary.fd)
            return SetError(error, errno, QStringLiteral("Cannot create a file in the folder"));

        // A sweep that came between creating and holding it has removed it: take another.
        if (HoldAsWriter(folder, temporary.name.c_str(), temporary.fd.Get()))
            return true;
        ::unlinkat(folder, temporary.name.c_str(), 0);
    }
    return SetError(error, EEXIST, QStringLiteral("Cannot create a file in the folder"));
}

/// Large content is written in slices of this size, and the disk is asked to start storing each slice as soon as it
/// has been handed over, so that the flush before the rename finds little left to wait for. Measured on a 144 MB file,
/// this takes about three quarters of the time of writing past the page cache and then flushing.
constexpr std::size_t kWriteBackSlice = std::size_t{8} << 20;
/// Content that is made while it is handed over, such as a picture still being rendered, has time between its pieces:
/// the disk is asked to store each MiB of it as soon as it is there, and the flush finds only the last.
constexpr std::size_t kMadeWriteBackSlice = std::size_t{1} << 20;

/// Hands content to the file piece by piece, and asks the disk to start storing each whole slice behind it.
class SliceWriter {
public:
    SliceWriter(int fd, std::size_t slice) : m_fd(fd), m_slice(slice) {}

    /// The system's error number, or 0 once the piece has been handed over.
    int Put(std::string_view piece)
    {
        while (!piece.empty()) {
            const std::string_view part = piece.substr(0, m_slice - std::size_t(m_offset - m_started));
            if (const int code = WriteFull(m_fd, std::as_bytes(std::span(part))))
                return code;
            m_offset += static_cast<off_t>(part.size());
            piece.remove_prefix(part.size());
            // Only a start: a file system without it, or a failure here, is met again by the flush.
            if (std::size_t(m_offset - m_started) == m_slice) {
                ::sync_file_range(m_fd, m_started, static_cast<off_t>(m_slice), SYNC_FILE_RANGE_WRITE);
                m_started = m_offset;
            }
        }
        return 0;
    }

private:
    int m_fd;
    std::size_t m_slice;
    off_t m_offset = 0;
    off_t m_started = 0; ///< Where the slice that is being handed over begins.
};

/// Content that lies in pieces, made as it is handed over.
ContentMaker PiecesAsContent(std::span<const std::string_view> pieces)
{
    return [pieces](const ContentSink& give) { return std::ranges::all_of(pieces, give); };
}

/// The system's error number, or 0 once all has been handed over; ECANCELED where `make` gave up.
int WriteContent(int fd, const ContentMaker& make, std::size_t slice)
{
    SliceWriter writer(fd, slice);
    int code = 0;
    const bool made = make([&](std::string_view piece) {
        code = writer.Put(piece);
        return code == 0;
    });
    return code != 0 ? code : made ? 0 : ECANCELED;
}

bool StoreContentInSlices(int file, const ContentMaker& make, std::size_t slice, std::optional<mode_t> permissions,
                          FileWriteError* error)
{
    if (const int code = WriteContent(file, make, slice)) {
        return SetError(error, code,
                        code == ECANCELED ? QStringLiteral("The content was not made")
                                          : QStringLiteral("Cannot write the file"));
    }
    if (permissions && ::fchmod(file, *permissions) != 0)
        return SetError(error, errno, QStringLiteral("Cannot give the file its permissions"));
    if (::fsync(file) != 0)
        return SetError(error, errno, QStringLiteral("Cannot write the file"));
    return true;
}

/// Gives an unnamed file a temporary name, from which it is then renamed over the target.
bool LinkIn(int folder, std::string_view target, Temporary& temporary, FileWriteError* error)
{
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryNameFor(target);
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(temporary.fd.Get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0)) {
            temporary.name = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return SetError(error, errno, QStringLiteral("Cannot name the new file"));
    }
    return SetError(error, EEXIST, QStringLiteral("Cannot name the new file"));
}

/// Puts the written file under `name`: over whatever has that name, or only where nothing has it yet. A link that
/// has the name is itself replaced; what it leads to is not touched.
bool PutInPlace(int folder, std::string_view name, Temporary& temporary, bool replace, FileWriteError* error)
{
    const std::string target(name);
    if (!replace && temporary.name.empty()) {
        // Linking the unnamed file in never takes a name that is in use.
        const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd.Get());
        if (::linkat(AT_FDCWD, self.c_str(), folder, target.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(temporary.fd.Get(), "", folder, target.c_str(), AT_EMPTY_PATH) == 0)) {
            ::fsync(folder);
            return true;
        }
        if (errno == EEXIST)
            return SetError(error, EEXIST, QStringLiteral("Another file has taken the name"));
    }
    if (temporary.name.empty() && !LinkIn(folder, name, temporary, error))
        return false;
    if (replace) {
        if (RenameIntoPlace(folder, temporary.name.c_str(), target.c_str(), error))
            return true;
        ::unlinkat(folder, temporary.name.c_str(), 0);
        return false;
    }

    int renamed = ::renameat2(folder, temporary.name.c_str(), folder, target.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL) {
        // A file system that cannot rename without replacing may still link without replacing.
        renamed = ::linkat(folder, temporary.name.c_str(), folder, target.c_str(), 0);
        if (renamed == 0)
            ::unlinkat(folder, temporary.name.c_str(), 0);
    }
    if (renamed == 0) {
        ::fsync(folder);
        return true;
    }
    const int code = errno;
    ::unlinkat(folder, temporary.name.c_str(), 0);
    return SetError(error, code,
                    code == EEXIST ? QStringLiteral("Another file has taken the name")
                                   : QStringLiteral("Cannot put the file in place"));
}

bool Write(const QString& path, const ContentMaker& make, bool replace, FileWriteError* error,
           std::size_t slice = kWriteBackSlice)
{
    // The name in the folder that was chosen is what gets the new content, even where it is a link: a link leads
    // anywhere, and whoever may add entries to the folder must not choose what is written over.
    const QFileInfo info(QFileInfo(path).absoluteFilePath());
    const std::string folderPath = QFile::encodeName(info.absolutePath()).toStdString();
    const std::string name = QFile::encodeName(info.fileName()).toStdString();
    if (name.empty())
        return SetError(error, EISDIR, QStringLiteral("No file name"));

    const FileDescriptor folder = OpenFolder(info.absolutePath());
    if (!folder)
        return SetError(error, errno, QStringLiteral("Cannot open the folder"));
    struct stat old {};
    const bool exists = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return SetError(error, EISDIR, QStringLiteral("A folder has that name"));
    if (exists && !replace)
        return SetError(error, EEXIST, QStringLiteral("A file has that name already"));
    const bool oldFile = exists && S_ISREG(old.st_mode);
    // A file that its owner has made read-only is not replaced behind their back.
    if (oldFile && ::faccessat(folder.Get(), name.c_str(), W_OK, AT_EACCESS) != 0)
        return SetError(error, errno, QStringLiteral("The file cannot be changed"));
    RemoveInterruptedWritesOnce(folder.Get(), folderPath);

    // Private until it has the old file's permissions; a new file gets the usual ones.
    Temporary temporary;
    if (!OpenTemporary(folder.Get(), name, oldFile ? 0600 : 0666, temporary, error))
        return false;
    std::optional<mode_t> permissions;
    if (oldFile)
        permissions = old.st_mode & 07777;
    if (!StoreContentInSlices(temporary.fd.Get(), make, slice, permissions, error)) {
        if (!temporary.name.empty())
            ::unlinkat(folder.Get(), temporary.name.c_str(), 0);
        return false;
    }
    return PutInPlace(folder.Get(), name, temporary, replace, error);
}

} // namespace

FileDescriptor OpenFolder(const QString& path)
{
    return FileDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool NameLeadsTo(int folder, const char* name, int file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(file, &opened) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool HoldAsWriter(int folder, const char* name, int file, struct stat* status)
{
    if (::flock(file, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (!NameLeadsTo(folder, name, file)) {
        errno = EWOULDBLOCK;
        return false;
    }
    return !status || ::fstat(file, status) == 0;
}

bool StoreContent(int file, std::span<const std::string_view> pieces, std::optional<mode_t> permissions,
                  FileWriteError* error)
{
    return StoreContentInSlices(file, PiecesAsContent(pieces), kWriteBackSlice, permissions, error);
}

bool StoreMadeContent(int file, const ContentMaker& make, std::optional<mode_t> permissions, FileWriteError* error)
{
    return StoreContentInSlices(file, make, kMadeWriteBackSlice, permissions, error);
}

bool RenameIntoPlace(int folder, const char* temporary, const char* target, FileWriteError* error)
{
    if (::renameat(folder, temporary, folder, target) != 0) {
        const int code = errno;
        return SetError(error, code,
                        code == EEXIST ? QStringLiteral("Another file has taken the name")
                                       : QStringLiteral("Cannot put the file in place"));
    }
    ::fsync(folder);
    return true;
}

bool FileWriteError::IsDiskFull() const
{
    return code == ENOSPC || code == EDQUOT;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, FileWriteError* error)
{
    return ReplaceFileWithPieces(path, std::array{std::string_view(bytes.constData(), bytes.size())}, error);
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileWriteError reason;
    const bool replaced = ReplaceFile(path, bytes, &reason);
    if (!replaced && error)
        *error = reason.text;
    return replaced;
}

bool ReplaceFileWithPieces(const QString& path, std::span<const std::string_view> pieces, FileWriteError* error)
{
    return Write(path, PiecesAsContent(pieces), true, error);
}

bool CreateFileWithPieces(const QString& path, std::span<const std::string_view> pieces, FileWriteError* error)
{
    return Write(path, PiecesAsContent(pieces), false, error);
}

bool ReplaceFileAsMade(const QString& path, const ContentMaker& make, FileWriteError* error)
{
    return Write(path, make, true, error, kMadeWriteBackSlice);
}

bool CreateFileAsMade(const QString& path, const ContentMaker& make, FileWriteError* error)
{
    return Write(path, make, false, error, kMadeWriteBackSlice);
}

bool IsNameTaken(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool ReplaceFileWithPieces(const QString& path, std::span<const std::string_view> pieces, QString* error)
{
    FileWriteError reason;
    const bool replaced = Write(path, PiecesAsContent(pieces), true, &reason);
    if (!replaced && error)
        *error = reason.text;
    return replaced;
}

bool IsInterruptedWriteName(const QString& fileName)
{
    return IsTemporaryName(QFile::encodeName(fileName).toStdString());
}

int RemoveInterruptedWrites(const QString& folder)
{
    const FileDescriptor descriptor = OpenFolder(folder);
    return descriptor ? RemoveInterruptedWritesIn(descriptor.Get()) : 0;
}

int RemoveInterruptedWritesBelow(const QString& folder)
{
    int removed = RemoveInterruptedWrites(folder);
    for (QDirIterator below(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
         below.hasNext();)
        removed += RemoveInterruptedWrites(below.next());
    return removed;
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    // Opening a pipe would block, and a device may never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;

    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

bool IsSameFile(const QString& first, const QString& second)
{
    std::error_code ignored;
    return std::filesystem::equivalent(QFile::encodeName(first).toStdString(), QFile::encodeName(second).toStdString(),
                                       ignored);
}
