#include "FrameworkLib/scan/Importer.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/scan/SupportedNames.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace {

/// The canonical path of a folder below the one whose canonical path is `parent`: found from the parent's unless the
/// entry is a link. `QFileInfo::canonicalFilePath` looks at every folder above, which would make a deep tree's import
/// take a time that grows with the square of its depth.
QString CanonicalPathBelow(const QString& parent, const QFileInfo& entry)
{
    if (entry.isSymLink() || parent.isEmpty())
        return entry.canonicalFilePath();
    return parent.endsWith('/') ? parent + entry.fileName() : parent + '/' + entry.fileName();
}

} // namespace

Importer::Result Importer::ImportFiles(const QStringList& paths, const QStringList& leftOut)
{
    QSet<QString> leftOutFolders;
    for (const QString& folder : leftOut) {
        if (const QString canonical = QFileInfo(folder).canonicalFilePath(); !canonical.isEmpty())
            leftOutFolders << canonical;
    }

    Result result;
    for (const QString& path : paths) {
        if (const QFileInfo file(path); file.isDir())
            result.folders << QDir::cleanPath(file.absoluteFilePath());
        QSet<QString> visitedFolders = leftOutFolders;
        ImportPath(path, result, visitedFolders);
    }
    m_importedFolders += result.folders;
    if (!result.folders.isEmpty())
        emit FoldersImported(result.folders);
    return result;
}

MediaItemPtr Importer::ImportHostImage(QSize size)
{
    const auto item = std::make_shared<ImageMediaItem>(kHostImagePath);
    item->SetFilePixelSize(size);
    m_library.AddItem(item);
    emit FilesAdded(item);
    return item;
}

QString Importer::RejectionMessage(const QStringList& rejected)
{
    return tr("Cannot process these files, they are in the wrong file format:\n\n%1").arg(rejected.join(','));
}

QString Importer::UnreadMessage(const QList<UnreadFolder>& unread)
{
    QStringList lines;
    for (const UnreadFolder& folder : unread)
        lines << tr("Cannot read the folder %1: %2.").arg(QDir::toNativeSeparators(folder.path), folder.reason);
    return lines.join('\n');
}

QString Importer::WhyFolderIsUnreadable(const QString& path)
{
    DIR* folder = ::opendir(QFile::encodeName(path).constData());
    if (!folder) {
        QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return reason;
    }
    ::closedir(folder);
    return {};
}

void Importer::ImportPath(const QString& path, Result& result, QSet<QString>& visitedFolders, QString canonical)
{
    if (const QFileInfo file(path); file.isDir()) {
        // A link may lead back up the tree.
        if (canonical.isEmpty())
            canonical = file.canonicalFilePath();
        if (visitedFolders.contains(canonical))
            return;
        visitedFolders << canonical;
        // Else what it holds would be left out without a word.
        if (const QString reason = WhyFolderIsUnreadable(path); !reason.isEmpty()) {
            result.unread.append({QDir::cleanPath(file.absoluteFilePath()), reason});
            return;
        }

        const QDir folder(path);
        for (const QString& name : SupportedFileNames(folder))
            ImportPath(folder.absoluteFilePath(name), result, visitedFolders);
        // QDir lists a link to what is neither file nor folder, such as a device, among the folders too.
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                ImportPath(entry.absoluteFilePath(), result, visitedFolders, CanonicalPathBelow(canonical, entry));
        }
        return;
    }

    if (const FileType type = FileTypeOfPath(path); type == FileType::Unknown || type == FileType::HostImage) {
        result.rejected << path;
        return;
    }
    const auto item = std::make_shared<ImageMediaItem>(path);
    if (m_readsMetaData)
        MetaDataIO::ParseInto(*item);
    m_library.AddItem(item);
    result.added << item;
    emit FilesAdded(item);
}
