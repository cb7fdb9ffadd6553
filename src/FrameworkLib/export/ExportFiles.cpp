/*
 * Names the files that an export writes, and puts a copy of a raw source and its sidecar beside
 * the target. The raw copy comes first, because the sidecar's name is derived from the path that
 * it ended up with. Each copy reports its path, whether this call made it, and an error text; the
 * `made` flag is what later allows a copy to be removed. A separate check, which writes nothing,
 * lists the paths that an export would overwrite.
 */
#include "FrameworkLib/export/ExportFiles.h"

#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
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
    // The source's own suffix stays as it is spelled, so "a.JPG" gives "JPG"; a raw file, as
    // "a.dng", gives "tiff".
    return IsRawFileType(FileTypeOfPath(source)) ? ExtensionForFileType(FileType::Tiff) : QFileInfo(source).suffix();
}

QString ExportTargetPath(const QString& source, const ImageWriteOptions& options)
{
    const QFileInfo file(source);
    const QDir folder = options.saveToOriginalFolder || options.folder.isEmpty() ? file.absoluteDir() : options.folder;
    // Only the last extension is cut: "IMG.1.png" with the suffix "_web" becomes "IMG.1_web.jpg"
    // as a JPEG.
    return folder.filePath(file.completeBaseName() + options.suffix + '.' + ExportExtension(source, options.fileType));
}

bool KeepsRawSource(const QString& source, const ImageWriteOptions& options)
{
    return options.fileType == FileType::Unknown && IsRawFileType(FileTypeOfPath(source));
}

namespace {

/// "IMG.dng" in slot 1, "IMG (2).dng" in slot 2.
QString SlotName(const QFileInfo& file, int slot)
{
    if (slot == 1)
        return file.fileName();
    const QString suffix = file.suffix();
    const QString number = " (" + QString::number(slot) + ')';
    return suffix.isEmpty() ? file.fileName() + number : file.completeBaseName() + number + '.' + suffix;
}

/// The two names that a sidecar of `file` can have: "IMG.dng.xmp", and "IMG.xmp", which is read where the first is
/// missing.
std::array<QString, 2> SidecarNamesOf(const QString& file)
{
    const QFileInfo info(file);
    return {file + ".xmp", info.dir().filePath(info.completeBaseName() + ".xmp")};
}

bool IsLongSidecarOf(const QString& source, const QString& sidecar)
{
    return QFileInfo(sidecar).fileName() == QFileInfo(source).fileName() + ".xmp";
}

/// The name that the sidecar `sidecar` of `source` takes beside the copy `rawCopy`, in the same form.
QString SidecarNameFor(const QString& source, const QString& sidecar, const QString& rawCopy)
{
    return SidecarNamesOf(rawCopy)[IsLongSidecarOf(source, sidecar) ? 0 : 1];
}

bool HoldsSameBytes(const QString& path, const QByteArray& bytes)
{
    // Comparing the sizes first spares reading a file that cannot match. A file that cannot be
    // read counts as different.
    if (QFileInfo(path).size() != bytes.size())
        return false;
    const auto held = ReadWholeFile(path);
    return held && *held == bytes;
}

/// Whether a copy named `copy` would be read with the sidecar that goes with it and no other: neither of its sidecar
/// names holds another file. `sidecar` is the source's, of which `sidecarBytes` are the bytes; `source` itself when it
/// has none.
bool SidecarNamesFit(const QString& source, const QString& sidecar, const std::optional<QByteArray>& sidecarBytes,
                     const QString& copy)
{
    // `own` is empty for a source without a sidecar and so equals neither name; then a file under
    // either of them rules the copy out.
    const QString own = sidecar == source ? QString() : SidecarNameFor(source, sidecar, copy);
    return std::ranges::all_of(SidecarNamesOf(copy), [&](const QString& name) {
        return !IsNameTaken(name) || (name == own && sidecarBytes && HoldsSameBytes(name, *sidecarBytes));
    });
}

bool CreateCopy(const QString& path, const QByteArray& bytes, FileWriteError* error)
{
    const std::array pieces{std::string_view(bytes.constData(), bytes.size())};
    return CreateFileWithPieces(path, pieces, error);
}

} // namespace

// Tries numbered names until one can hold the copy, and never writes over a file. A result with
// `made` false and a path names a file that was there already, which may be the source itself.
RawFileCopy CopyRawFileBeside(const QString& source, const QString& target, const ImageWriteOptions& options)
{
    const QFileInfo file(source);
    const QDir folder = QFileInfo(target).dir();
    const QString first = folder.filePath(file.fileName());
    if (IsSameFile(source, first))
        return {first, false, {}};
    if (options.replaceExisting && IsNameTaken(first))
        return {first, false, {}}; // Left as it is.

    // The bytes are read once and serve both for the comparison with files in the way and for
    // writing.
    const auto bytes = ReadWholeFile(source);
    if (!bytes)
        return {{}, false, QCoreApplication::translate("Exporter", "it cannot be read")};
    const QString sidecar = FindSidecar(source);
    std::optional<QByteArray> sidecarBytes;
    if (sidecar != source)
        sidecarBytes = ReadWholeFile(sidecar);

    // A slot holds this raw file when both names are free or hold these bytes already.
    constexpr int kMostSlots = 10'000;
    // With `replaceExisting` only slot 1 is tried, as every way through the body then returns.
    // Otherwise, if "IMG.dng" is another picture and "IMG (2).dng" holds these bytes, slot 1 is
    // passed over and slot 2 is returned without writing.
    for (int slot = 1; slot <= kMostSlots; ++slot) {
        const QString copy = folder.filePath(SlotName(file, slot));
        if (!options.replaceExisting) {
            // This comes before the look at the raw name: a foreign "IMG.xmp" rules out slot 1
            // even where "IMG.dng" is free, because the copy would be read with it.
            if (!SidecarNamesFit(source, sidecar, sidecarBytes, copy))
                continue;
            if (IsNameTaken(copy)) {
                if (HoldsSameBytes(copy, *bytes))
                    return {copy, false, {}};
                continue;
            }
        }
        FileWriteError error;
        if (CreateCopy(copy, *bytes, &error))
            return {copy, true, {}};
        // Only a taken name is worth another slot; any other error ends the search and is
        // reported.
        if (error.code != EEXIST)
            return {{}, false, error.text};
        if (options.replaceExisting)
            return {copy, false, {}};
        // Another program took the name meanwhile.
    }
    return {{}, false, QCoreApplication::translate("Exporter", "every name for it is taken")};
}

void RemoveRawFileCopy(const RawFileCopy& copy)
{
    // The path may be that of the source or of an earlier file, which must survive; only a file
    // made by the call may go.
    if (copy.made)
        QFile::remove(copy.path);
}

// `rawCopy` is the path that `CopyRawFileBeside` returned, so a raw file in slot 2 gets a sidecar
// numbered alike: "IMG (2).dng.xmp" or "IMG (2).xmp".
RawFileCopy CopySidecarBeside(const QString& source, const QString& rawCopy, const ImageWriteOptions& options)
{
    const QString sidecar = FindSidecar(source);
    // `FindSidecar` returns the source itself when there is no sidecar, and then there is nothing
    // to copy.
    if (sidecar == source)
        return {};
    const QString copy = SidecarNameFor(source, sidecar, rawCopy);
    // Happens when the raw file was exported into its own folder; without this, `replaceExisting`
    // would rewrite the source's sidecar.
    if (IsSameFile(sidecar, copy))
        return {copy, false, {}};
    const auto bytes = ReadWholeFile(sidecar);
    if (!bytes)
        return {{}, false, QCoreApplication::translate("Exporter", "its sidecar cannot be read")};
    if (options.replaceExisting) {
        const std::array pieces{std::string_view(bytes->constData(), bytes->size())};
        QString error;
        if (ReplaceFileWithPieces(copy, pieces, &error))
            return {copy, true, {}};
        return {{}, false, error};
    }
    FileWriteError error;
    if (CreateCopy(copy, *bytes, &error))
        return {copy, true, {}};
    // Creation is tried without looking first, and a failure is forgiven when the file in the way
    // already holds the same bytes.
    if (HoldsSameBytes(copy, *bytes))
        return {copy, false, {}};
    return {{},
            false,
            error.code == EEXIST ? QCoreApplication::translate("Exporter", "another file has its sidecar's name")
                                 : error.text};
}

QString NextNumberedPath(const QString& path)
{
    static const QRegularExpression numbered(R"(^(.*) \((\d+)\)$)");
    const QFileInfo file(path);
    const QString name = file.fileName();
    const QString suffix = file.suffix();
    // The extra one is the dot. For a name without a suffix the number goes at the very end.
    QString stem = suffix.isEmpty() ? name : name.chopped(suffix.size() + 1);
    int number = 2;
    // "IMG.jpg" becomes "IMG (2).jpg", and "IMG (9).jpg" becomes "IMG (10).jpg". Of several
    // numbers only the last counts: "A (2) (3)" becomes "A (2) (4)".
    if (const QRegularExpressionMatch match = numbered.match(stem); match.hasMatch()) {
        stem = match.captured(1);
        number = match.captured(2).toInt() + 1;
    }
    const QString next = stem + " (" + QString::number(number) + ')' + (suffix.isEmpty() ? QString() : '.' + suffix);
    // Only the file name is cut off, so the folder part stays exactly as it was given.
    return path.chopped(name.size()) + next;
}

QStringList FindOverwrittenFiles(const MediaList& items, const ImageWriteOptions& options)
{
    QStringList overwritten;
    QSet<QString> claimed;
    const auto claim = [&](const QString& path) {
        // Two items can meet at one target with nothing on disk yet: "a.png" and "a.tiff" of one
        // folder both become "a.jpg" as JPEGs, and the second is reported.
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

        // The raw copy itself is not claimed, since `CopyRawFileBeside` leaves existing files
        // alone. Its sidecar can be replaced, unless it would land on itself.
        if (KeepsRawSource(source, options)) {
            const QString sidecar = LongSidecarPath(source);
            if (const QString copy = CopyPathBeside(sidecar, target); !sidecar.isEmpty() && !IsSameFile(sidecar, copy))
                claim(copy);
        }
    }
    // A path claimed three times was appended at least twice.
    overwritten.removeDuplicates();
    return overwritten;
}
