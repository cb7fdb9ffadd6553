#pragma once

// Which files an export makes.

#include "FrameworkLib/imageio/ImageWriteOptions.h"
#include "FrameworkLib/library/MediaItem.h"

#include <QStringList>

/// "jpg", "tiff" or "png"; "???" for a type that is no file format to write.
QString ExtensionForFileType(FileType type);

/// The extension of `source` when it is exported as `type`. `Unknown` keeps its own, but for raw files: "tiff".
QString ExportExtension(const QString& source, FileType type);

QString ExportTargetPath(const QString& source, const ImageWriteOptions& options);

/// Whether `source` is a raw file that is to keep its type. It cannot be written as one, so it becomes a TIFF file that
/// loses nothing, with a copy of the raw file beside it.
bool KeepsRawSource(const QString& source, const ImageWriteOptions& options);

/// Copies a raw file into the folder of `target`, unless a file of its name is there; whether it made the copy.
bool CopyRawFileBeside(const QString& source, const QString& target);

/// Takes back a copy that `CopyRawFileBeside` made, for an export that failed.
void RemoveRawFileCopy(const QString& source, const QString& target);

/// Copies the sidecar of a raw file into the folder of `target`. An older sidecar there is replaced where the options
/// let an export replace files.
void CopySidecarBeside(const QString& source, const QString& target, const ImageWriteOptions& options);

/// The files that exporting `items` would replace: those that exist, and those that two of the items lay claim to.
QStringList FindOverwrittenFiles(const MediaList& items, const ImageWriteOptions& options);
