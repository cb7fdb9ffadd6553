/*
 * Replaces a sidecar by way of a temporary file beside it, which also serves as the lock between
 * writers. Take waits for the name to become free, then opens, holds and empties the file; Replace
 * fills it and renames it over the sidecar. An unreadable sidecar has to be set aside before
 * Replace, and put back if that fails. All steps work by name within one opened folder, so they
 * stay in that folder even if its path changes meanwhile.
 */
#include "FrameworkLib/metadata/SidecarTemporary.h"

#include "FrameworkLib/product/SafeFileSteps.h"

#include <QFileInfo>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWaits = 5;
constexpr int kAttempts = 6;
constexpr unsigned long kPauseMilliseconds = 500;

bool SetError(QString* error, const QString& what, int code)
{
    if (error)
        *error = what + ": " + qt_error_string(code);
    return false;
}

} // namespace

std::unique_ptr<SidecarTemporary> SidecarTemporary::Take(const QString& sidecar, QString* error)
{
    std::unique_ptr<SidecarTemporary> taken(new SidecarTemporary);
    const QFileInfo info(sidecar);
    taken->m_sidecarName = QFile::encodeName(info.fileName());
    taken->m_name = taken->m_sidecarName + ".tmp";
    taken->m_folder = OpenFolder(info.absolutePath());
    if (!taken->m_folder) {
        SetError(error, QStringLiteral("Cannot open the folder"), errno);
        return nullptr;
    }
    const int folder = taken->m_folder.Get();
    const char* const name = taken->m_name.constData();

    // Another writer's file, or one that a killed write left.
    struct stat named {};
    // Ends as soon as the name is free. With the five pauses between the attempts below, Take
    // sleeps 5 seconds at most.
    for (int wait = 0; wait < kWaits && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0; ++wait)
        QThread::msleep(kPauseMilliseconds);

    // Keeps the reason of the latest failed attempt, which is the one reported.
    int code = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kPauseMilliseconds);
        // There is no O_TRUNC here, since the file may still be another writer's; it is emptied
        // only once it is held. Without O_EXCL, a file left behind can be taken over.
        FileDescriptor file(::openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!file) {
            code = errno;
            // Whatever else has the name, a link above all, is not ours to follow or to keep.
            if ((code == ELOOP || code == ENXIO) && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISDIR(named.st_mode))
                ::unlinkat(folder, name, 0);
            continue;
        }
        struct stat opened {};
        // The writer that holds it keeps it locked. One that has just put it in place has taken the name away.
        if (!HoldAsWriter(folder, name, file.Get(), &opened)) {
            code = EWOULDBLOCK;
            continue;
        }
        // A pipe, for one, can be opened without an error, so the type is checked on the open file
        // too.
        if (!S_ISREG(opened.st_mode)) {
            code = EINVAL;
            file.Reset();
            ::unlinkat(folder, name, 0);
            continue;
        }
        if (::ftruncate(file.Get(), 0) != 0) {
            code = errno;
            break;
        }
        taken->m_file = std::move(file);
        return taken;
    }
    SetError(error, QStringLiteral("Cannot have the file %1").arg(QFile::decodeName(taken->m_name)), code);
    return nullptr;
}

SidecarTemporary::~SidecarTemporary()
{
    // The name may have passed to another writer's file by now, which must not be removed. When
    // Take failed, m_file is empty and nothing is touched.
    if (m_file && !m_replaced && NameLeadsTo(m_folder.Get(), m_name.constData(), m_file.Get()))
        ::unlinkat(m_folder.Get(), m_name.constData(), 0);
}

QString SidecarTemporary::SetOldSidecarAside()
{
    for (int number = 1; number < 100; ++number) {
        // The first name ends in ".unreadable", the next in ".unreadable-2", and so on up to 99.
        const QByteArray kept = m_sidecarName + ".unreadable" + (number > 1 ? '-' + QByteArray::number(number) : "");
        if (::renameat2(m_folder.Get(), m_sidecarName.constData(), m_folder.Get(), kept.constData(),
                        RENAME_NOREPLACE) == 0)
            return QFile::decodeName(kept);
        // Only a taken name is worth another number; other errors end the search.
        if (errno != EEXIST)
            break;
    }
    return {};
}

void SidecarTemporary::PutBack(const QString& keptName)
{
    ::renameat2(m_folder.Get(), QFile::encodeName(keptName).constData(), m_folder.Get(), m_sidecarName.constData(),
                RENAME_NOREPLACE);
}

bool SidecarTemporary::Replace(const QByteArray& content, QString* error)
{
    // A sidecar that its owner shares keeps its permissions; a link in its place is not the sidecar.
    struct stat old {};
    const bool oldFile =
        ::fstatat(m_folder.Get(), m_sidecarName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
    const std::optional<mode_t> permissions = oldFile ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt;

    FileWriteError reason;
    // The content is stored before the rename, so a failed write leaves the old sidecar under its
    // name.
    if (!StoreContent(m_file.Get(), std::array{std::string_view(content.constData(), content.size())}, permissions,
                      &reason) ||
        !RenameIntoPlace(m_folder.Get(), m_name.constData(), m_sidecarName.constData(), &reason)) {
        if (error)
            *error = reason.text;
        return false;
    }
    // From here on the temporary name is no longer ours, and the destructor leaves it alone.
    m_replaced = true;
    return true;
}
