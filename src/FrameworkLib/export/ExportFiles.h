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

/// Where a raw file's copy beside its renderings lies, or its sidecar's, and whether this copy made it.
struct RawFileCopy {
    QString path;      ///< Empty when there is none.
    bool made = false; ///< False for a copy that was there already, or the raw file itself.
    QString error;     ///< Why there is none.
};

/// Copies a raw file into the folder of `target`, through the safe writer, so that a kill or a power cut leaves no
/// part of it under its name. A file of its name that is there already is left as it is, and taken for the copy.
/// Where the options keep existing files, a name is numbered as renderings are, " (2)", " (3)", while another file
/// holds it (not this raw file's bytes) or either name of its sidecar (IMG.dng.xmp, IMG.xmp) other than this raw
/// file's sidecar: so each rendering finds its own source, and the source its own sidecar.
RawFileCopy CopyRawFileBeside(const QString& source, const QString& target, const ImageWriteOptions& options);

/// Takes back a copy that `CopyRawFileBeside` made, for a source of which no rendering was written.
void RemoveRawFileCopy(const RawFileCopy& copy);

/// Copies the sidecar of a raw file beside `rawCopy`, under the name that goes with it. An older sidecar there is
/// replaced where the options let an export replace files. Where the copy of the sidecar is; no path and no error for a
/// raw file without a sidecar.
RawFileCopy CopySidecarBeside(const QString& source, const QString& rawCopy, const ImageWriteOptions& options);

/// `path` with " (2)" before its extension, or with its number raised by one: "a.f1s (3).jpg" after "a.f1s (2).jpg".
QString NextNumberedPath(const QString& path);

/// The files that exporting `items` would replace: those that exist, and those that two of the items lay claim to.
QStringList FindOverwrittenFiles(const MediaList& items, const ImageWriteOptions& options);
