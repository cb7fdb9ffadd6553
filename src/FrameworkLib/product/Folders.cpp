/*
 * Builds the product's folders by appending one shared subpath to a machine-wide base or a user
 * base. Product folders are created through `MakePathSafely`, which asks `IsOnMissingVolume`
 * before it makes anything. `RegisterSearchPaths` stores the paths as they are at the call, so the
 * prefixes follow a later change of either base only when it runs again.
 */
#include "FrameworkLib/product/Folders.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

QString g_systemSupportOverride;

bool IsMountPoint(const QString& folder)
{
    // The storage info describes the volume that contains the folder, so the two paths agree only
    // when the folder is that volume's root. A missing folder has an empty canonical path and
    // never matches.
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.rootPath() == QDir(folder).canonicalPath();
}

} // namespace

QString SystemAppSupportFolder()
{
    if (!g_systemSupportOverride.isEmpty())
        return g_systemSupportOverride;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share");
}

void OverrideSystemAppSupportFolder(const QString& folder)
{
    g_systemSupportOverride = folder;
}

QString UserAppSupportFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString GetUserFolder()
{
    const QString chosen = Pref::UserFolder.Get();
    return chosen.isEmpty() ? UserAppSupportFolder() : chosen;
}

QString ProductSubpath()
{
    return CompanyName() + '/' + ProductFolderName();
}

QString ProductFolderIn(const QString& base)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(ProductSubpath()));
}

QString ApplicationProductFolder()
{
    const QString folder = ProductFolderIn(SystemAppSupportFolder());
    return QDir(folder).exists() ? folder : QString();
}

QString UserProductFolder()
{
    return EnsureProductFolder(GetUserFolder());
}

QString EnsureProductFolder(const QString& base)
{
    const QString folder = ProductFolderIn(base);
    return MakePathSafely(folder) ? folder : QDir(base).absolutePath();
}

void RegisterSearchPaths()
{
    QDir::setSearchPaths("AppData", {ProductFolderIn(SystemAppSupportFolder())});
    QDir::setSearchPaths("UserData", {ProductFolderIn(GetUserFolder()), ProductFolderIn(UserAppSupportFolder())});
}

bool MakePathSafely(const QString& path)
{
    return MakePathSafely(QDir::current(), path);
}

bool MakePathSafely(const QDir& base, const QString& path)
{
    const QString folder = QDir::cleanPath(base.absoluteFilePath(path));
    return QFileInfo(folder).isDir() || (!IsOnMissingVolume(folder) && QDir().mkpath(folder));
}

QStringList VolumeParentFolders()
{
    const QString user = qEnvironmentVariable("USER", QDir::home().dirName());
    return {"/media/" + user, "/run/media/" + user, "/media", "/run/media", "/mnt", "/Volumes"};
}

bool IsOnMissingVolume(const QString& path, const QStringList& volumeParents)
{
    // The first parent that matches decides, so the user's own folder must precede "/media";
    // otherwise that folder itself would be taken for the volume.
    for (const QString& parent : volumeParents) {
        if (!path.startsWith(parent + '/'))
            continue;
        // A disk may be mounted on "/mnt" itself. The other parents are at most a memory file system for mount points.
        if (parent == "/mnt" && IsMountPoint(parent))
            return false;

        // An ordinary folder that is in use there counts as present too; an idle mount point is empty.
        const QString volume = parent + '/' + path.mid(parent.size() + 1).section('/', 0, 0);
        // For "/mnt/disk/a/b" the volume is "/mnt/disk". A folder that does not exist also counts
        // as empty, so its volume is reported missing.
        return !IsMountPoint(volume) && QDir(volume).isEmpty();
    }
    return false;
}
