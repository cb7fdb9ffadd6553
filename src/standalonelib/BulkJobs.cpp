#include "standalonelib/BulkJobs.h"

#include "FrameworkLib/export/ExportFiles.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/MediaItem.h"
#include "FrameworkLib/metadata/ExivFile.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "FrameworkLib/scan/Importer.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include <sys/stat.h>

namespace {

struct Bulk {
    Q_DECLARE_TR_FUNCTIONS(Bulk)
};

bool IsSameFolder(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

MediaList ImportImages(const QString& input, const QString& output, Importer& importer, const DBManager& library)
{
    if (!QFileInfo::exists(input))
        throw BulkError(Bulk::tr("The input %1 does not exist.").arg(input));
    // Its outputs would be all that it holds after the first run, and those are left out. An input below the output
    // folder holds no output, since outputs go into the output folder itself.
    if (IsSameFolder(input, output))
        throw BulkError(Bulk::tr("The input %1 is the output folder, which a run leaves out of its input. Please "
                                 "choose an output folder outside of the input.")
                            .arg(input),
                        true);
    const Importer::Result imported = importer.ImportFiles({input}, {output});
    // Like a file of another type, a folder that cannot be read keeps the run from starting: no run leaves out
    // photographs without a word.
    if (!imported.unread.isEmpty())
        throw BulkError(Importer::UnreadMessage(imported.unread));
    if (!imported.rejected.isEmpty())
        throw BulkError(Importer::RejectionMessage(imported.rejected));

    const MediaList images = library.GetItems(ItemType::Image);
    if (images.isEmpty())
        throw BulkError(Bulk::tr("There are no images in %1.").arg(input));
    return images;
}

/// Why `file` cannot be read as a preset before a byte of it is read; empty when it may be. A pipe would hold up the
/// run, and a device could give bytes without end.
QString WhyPresetIsUnreadable(const QFileInfo& file)
{
    struct stat status {};
    if (::stat(QFile::encodeName(file.filePath()).constData(), &status) != 0) {
        if (file.isSymLink())
            return Bulk::tr("it is a link to %1, which is not there")
                .arg(QDir::toNativeSeparators(file.symLinkTarget()));
        return WhyFileIsUnreadable(file.filePath());
    }
    if (S_ISDIR(status.st_mode))
        return Bulk::tr("it is a folder");
    if (S_ISFIFO(status.st_mode))
        return Bulk::tr("it is a pipe, not a file");
    if (!S_ISREG(status.st_mode))
        return Bulk::tr("it is not a file");
    return WhyFileIsUnreadable(file.filePath());
}

std::vector<MediaParams> LoadPresets(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw BulkError(Bulk::tr("The preset folder %1 does not exist.").arg(folder));
    if (const QString reason = Importer::WhyFolderIsUnreadable(folder); !reason.isEmpty())
        throw BulkError(Bulk::tr("Cannot read the preset folder %1: %2.").arg(folder, reason));
    std::vector<MediaParams> presets;
    // Matched here rather than by QDir's name filters, which pass over the names that are no valid Unicode. With the
    // system's entries, which QDir would pass over too: a link that leads nowhere, a pipe.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!file.fileName().endsWith(kSettingFileSuffix, Qt::CaseInsensitive))
            continue;
        if (const QString reason = WhyPresetIsUnreadable(file); !reason.isEmpty())
            throw BulkError(Bulk::tr("Cannot read the preset %1: %2.").arg(file.filePath(), reason));
        MediaParams& preset = presets.emplace_back();
        if (!LoadSettingFile(file.filePath(), preset) || !preset.valid)
            throw BulkError(Bulk::tr("Cannot read the preset %1.").arg(file.filePath()));
    }
    if (presets.empty())
        throw BulkError(Bulk::tr("There are no presets in %1.").arg(folder));
    return presets;
}

/// Why the sidecar of `image`, where it has one, cannot be read, as a sentence; empty when it can, or when it is a file
/// of another kind, which holds no edits. The image is then rendered as the window shows it, without the edits of the
/// sidecar, and that is told.
QString WhyEditsAreUnread(const QString& image)
{
    bool longFound = false;
    bool shortFound = false;
    const QString sidecar = FindSidecar(image, &longFound, &shortFound);
    if (!longFound && !shortFound)
        return {};
    QString reason = WhyFileIsUnreadable(sidecar);
    if (reason.isEmpty()) {
        const ExivReadOutcome outcome = OpenExivFile(sidecar).outcome;
        if (outcome == ExivReadOutcome::Read || outcome == ExivReadOutcome::CannotOpen)
            return {};
        reason = Bulk::tr("it is damaged");
    }
    return Bulk::tr("Cannot read %1, the sidecar of %2: %3.")
        .arg(QDir::toNativeSeparators(sidecar), QDir::toNativeSeparators(image), reason);
}

/// "beach - Film__Warm.f1s.jpg"; numbered when an earlier pair has taken the name, or anything in the folder has it:
/// a photograph, an output of an earlier run, or a link.
QString ClaimOutputName(const QString& image, const MediaParams& preset, const QDir& folder, QSet<QString>& taken)
{
    const QString stem =
        QFileInfo(image).baseName() + " - " +
        MakeSettingFileName(GetParamText(preset, Key::SettingCategory), GetParamText(preset, Key::SettingName));
    const QString extension = '.' + ExportExtension(image, FileType::Unknown);

    QString name = stem + extension;
    for (int number = 2; taken.contains(name) || IsNameTaken(folder.filePath(name)); ++number)
        name = stem + " (" + QString::number(number) + ')' + extension;
    taken.insert(name);
    return name;
}

} // namespace

ExportJobs PrepareBulkJobs(const QString& argument, Importer& importer, const DBManager& library)
{
    const QStringList fields = QString(argument).remove("-bulk=").remove('}').split(':');
    if (fields.size() != 3 || fields.contains(QString()))
        throw BulkError(Bulk::tr("Bulk mode takes three fields: -bulk=INPUT:PRESET_FOLDER:OUTPUT_FOLDER"), true);

    const MediaList images = ImportImages(fields[0], fields[2], importer, library);
    const std::vector<MediaParams> presets = LoadPresets(fields[1]);
    const QDir output(fields[2]);
    if (!MakePathSafely(output.path()))
        throw BulkError(Bulk::tr("Cannot create the folder %1.").arg(output.path()));

    ExportJobs jobs;
    QSet<QString> names;
    for (const MediaItemPtr& image : images) {
        // Each image starts from what the window would show of it: its own look, crop, rating and orientation, from
        // its sidecar or the file. A file whose metadata cannot be read is left for its reader to judge.
        if (auto* photograph = dynamic_cast<ImageMediaItem*>(image.get()))
            MetaDataIO::ParseInto(*photograph);
        const QString editsUnread = WhyEditsAreUnread(image->Path());
        MediaParams look = image->GetRenderParams();
        for (const MediaParams& preset : presets) {
            look.MergeFrom(preset);
            jobs.push_back({image, image->Path(),
                            output.filePath(ClaimOutputName(image->Path(), preset, output, names)), look, editsUnread});
        }
    }
    return jobs;
}
