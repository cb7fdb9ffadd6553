#pragma once

// A small disk of its own for a test: a tmpfs that this process and the programs it starts see, and nobody else.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

/// Mounts a tmpfs of `bytes` on `folder`, making the folder. False without the right to mount (root, or a user and
/// mount namespace of one's own). The mount goes with the process.
inline bool MountSmallDisk(const QString& folder, qint64 bytes)
{
    static const bool privateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return privateMounts && ::mount("tmpfs", QFile::encodeName(folder), "tmpfs", 0, options.constData()) == 0;
}

inline void UnmountSmallDisk(const QString& folder)
{
    ::umount2(QFile::encodeName(folder), MNT_DETACH);
}

/// Fills the disk that holds `filler` with that file, up to `bytesLeft` free bytes. False when that fails.
inline bool LeaveFree(const QString& filler, qint64 bytesLeft)
{
    QFile::remove(filler);
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(filler).absolutePath()), &disk) != 0)
        return false;
    const qint64 fill = static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize) - bytesLeft;
    QFile file(filler);
    return file.open(QIODevice::WriteOnly) && (fill <= 0 || ::posix_fallocate(file.handle(), 0, fill) == 0);
}
