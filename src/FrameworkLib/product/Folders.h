#pragma once

// Where the product's files live. Paths are absolute and carry no trailing separator.

#include <QString>
#include <QStringList>

class QDir;

/// The machine-wide support folder: "share" beside the folder of the executable.
QString SystemAppSupportFolder();

/// Puts the machine-wide support folder elsewhere; the empty text brings back the usual place. Call it before other
/// threads ask. Only tests call it.
void OverrideSystemAppSupportFolder(const QString& folder);

/// The user's support folder, $XDG_DATA_HOME, created when missing.
QString UserAppSupportFolder();

/// The folder that holds the user's presets and textures: the preference "User Folder", by default
/// `UserAppSupportFolder`.
QString GetUserFolder();

/// "Orvella/Velumine 7": the product's folder inside any of the three above.
QString ProductSubpath();

/// The product's folder inside `base`, whether or not it exists.
QString ProductFolderIn(const QString& base);

/// The installed product folder, with the factory presets and textures. Empty when there is none, so check before
/// appending to it.
QString ApplicationProductFolder();

/// The product's folder inside the user folder, created when missing.
QString UserProductFolder();

/// Creates the product's folder inside `base` and returns it; returns `base` itself when that fails.
QString EnsureProductFolder(const QString& base);

/// Registers the search-path prefixes "AppData:" (the installed product folder) and "UserData:" (the user's product
/// folder, then its default place).
void RegisterSearchPaths();

/// Creates a folder with its missing parents, unless it belongs on a volume that is not mounted: it would then land on
/// the start-up disk and vanish behind the volume later. True when the folder exists afterwards.
bool MakePathSafely(const QString& path);

/// As above; a relative `path` is taken from `base`.
bool MakePathSafely(const QDir& base, const QString& path);

/// The folders below which removable volumes appear, the more specific first.
QStringList VolumeParentFolders();

/// Whether the absolute `path` lies on a volume below one of `volumeParents` that is not there.
bool IsOnMissingVolume(const QString& path, const QStringList& volumeParents = VolumeParentFolders());
