/*
 * One constant table of suffixes drives both the listing and the classification of files, so a new
 * row reaches the folder patterns, the dialog filter and the type lookup together. The lists build
 * on each other: extensions become patterns, and patterns become the dialog text. No file is
 * opened here; a type follows from the text of the path alone.
 */
#include "FrameworkLib/product/FileTypes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

using enum FileType;

constexpr SupportedExtension kExtensions[] = {
    {"jpg", Jpeg},      {"jpeg", Jpeg},     {"tif", Tiff},      {"tiff", Tiff},     {"png", Png},
    {"3fr", CameraRaw}, {"ari", CameraRaw}, {"arw", CameraRaw}, {"srf", CameraRaw}, {"sr2", CameraRaw},
    {"bay", CameraRaw}, {"crw", CameraRaw}, {"cr2", CameraRaw}, {"cap", CameraRaw}, {"iiq", CameraRaw},
    {"eip", CameraRaw}, {"dcs", CameraRaw}, {"dcr", CameraRaw}, {"drf", CameraRaw}, {"k25", CameraRaw},
    {"kdc", CameraRaw}, {"erf", CameraRaw}, {"fff", CameraRaw}, {"mef", CameraRaw}, {"mdc", CameraRaw},
    {"mos", CameraRaw}, {"mrw", CameraRaw}, {"nef", CameraRaw}, {"nrw", CameraRaw}, {"orf", CameraRaw},
    {"pef", CameraRaw}, {"ptx", CameraRaw}, {"pxn", CameraRaw}, {"R3D", CameraRaw}, {"raf", CameraRaw},
    {"raw", CameraRaw}, {"rw2", CameraRaw}, {"rwl", CameraRaw}, {"rwz", CameraRaw}, {"srw", CameraRaw},
    {"x3f", CameraRaw}, {"dng", Dng},
};

} // namespace

std::span<const SupportedExtension> SupportedInputExtensions()
{
    return kExtensions;
}

QStringList GetSupportedExtensions()
{
    QStringList extensions;
    for (const SupportedExtension& entry : kExtensions)
        extensions << entry.extension;
    return extensions;
}

QStringList WildcardPatterns()
{
    QStringList patterns = GetSupportedExtensions();
    for (QString& pattern : patterns)
        pattern.prepend("*.");
    return patterns;
}

QString ImageFileDialogFilter()
{
    return QCoreApplication::translate("FilterWindow", "Images ") + "( " + WildcardPatterns().join(' ') + ')';
}

FileType FileTypeOfPath(const QString& path)
{
    // Tested before the suffix, because the marker has no dot and would otherwise end as
    // `Unknown`.
    if (path == QLatin1String(kHostImagePath))
        return HostImage;

    // Only the text after the last dot counts: "a.b.JPG" gives "JPG" and matches the row "jpg",
    // while a name without a dot gives an empty suffix that matches no row.
    const QString suffix = QFileInfo(path).suffix();
    for (const SupportedExtension& entry : kExtensions) {
        if (suffix.compare(QLatin1String(entry.extension), Qt::CaseInsensitive) == 0)
            return entry.type;
    }
    return Unknown;
}
