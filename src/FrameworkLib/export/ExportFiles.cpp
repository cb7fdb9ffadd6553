#include "FrameworkLib/export/ExportFiles.h"

#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QDir>
#include <QSet>

#include <array>
#include <string_view>

namespace {

QString CopyPathBeside(const QString& file, const QString& target)
{
    return QFileInfo(target).dir().filePath(QFileInfo(file).fileName());
}

} // namespace

QString ExtensionForFileType(FileType type)
{
    switch (type) {
    case FileType::Jpeg:
        return "jpg";
    case FileType::Tiff:
        return "tiff";
    case FileType::Png:
        return "png";
    default:
        return "???";
    }
}

QString ExportExtension(const QString& source, FileType type)
{
    if (type == FileType::Jpeg || type == FileType::Tiff)
        return ExtensionForFileType(type);
    return IsRawFileType(FileTypeOfPath(source)) ? ExtensionForFileType(FileType::Tiff) : QFileInfo(source).suffix();
}

QString ExportTargetPath(const QString& source, const ImageWriteOptions& options)
{
    const QFileInfo file(source);
    const QDir folder = options.saveToOriginalFolder || options.folder.isEmpty() ? file.absoluteDir() : options.folder;
    return folder.filePath(file.completeBaseName() + options.suffix + '.' + ExportExtension(source, options.fileType));
}

bool KeepsRawSource(const QString& source, const ImageWriteOptions& options)
{
    return options.fileType == FileType::Unknown && IsRawFileType(FileTypeOfPath(source));
}

bool CopyRawFileBeside(const QString& source, const QString& target)
{
    return QFile::copy(source, CopyPathBeside(source, target));
}

void RemoveRawFileCopy(const QString& source, const QString& target)
{
    QFile::remove(CopyPathBeside(source, target));
}

void CopySidecarBeside(const QString& source, const QString& target, const ImageWriteOptions& options)
{
    const QString sidecar = FindSidecar(source);
    const QString copy = CopyPathBeside(sidecar, target);
    if (sidecar == source || IsSameFile(sidecar, copy))
        return;
    // The copies are a courtesy: the export has succeeded without them.
    if (const auto bytes = ReadWholeFile(sidecar)) {
        const std::array pieces{std::string_view(bytes->constData(), bytes->size())};
        std::ignore =
            options.replaceExisting ? ReplaceFileWithPieces(copy, pieces) : CreateFileWithPieces(copy, pieces, nullptr);
    }
}

QStringList FindOverwrittenFiles(const MediaList& items, const ImageWriteOptions& options)
{
    QStringList overwritten;
    QSet<QString> claimed;
    const auto claim = [&](const QString& path) {
        if (claimed.contains(path) || QFileInfo::exists(path))
            overwritten.append(path);
        claimed.insert(path);
    };

    for (const MediaItemPtr& item : items) {
        const QString& source = item->Path();
        if (source.isEmpty())
            continue;
        const QString target = ExportTargetPath(source, options);
        claim(target);

        if (KeepsRawSource(source, options)) {
            const QString sidecar = LongSidecarPath(source);
            if (const QString copy = CopyPathBeside(sidecar, target); !sidecar.isEmpty() && !IsSameFile(sidecar, copy))
                claim(copy);
        }
    }
    overwritten.removeDuplicates();
    return overwritten;
}
