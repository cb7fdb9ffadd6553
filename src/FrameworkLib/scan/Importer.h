#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QObject>
#include <QStringList>

class DBManager;

/// Turns the paths that the user names into library items. For the GUI thread.
class Importer : public QObject {
    Q_OBJECT

public:
    /// A folder whose entries could not be read, so that nothing below it was imported.
    struct UnreadFolder {
        QString path;   ///< Clean and absolute.
        QString reason; ///< The system's words, such as "permission denied".
    };

    struct Result {
        MediaList added;
        QStringList rejected; ///< Paths of other file types, as they were given.
        QStringList folders;  ///< The folders among the paths, clean and absolute.
        QList<UnreadFolder> unread;
    };

    /// Adds to `library`, which outlives the importer.
    explicit Importer(DBManager& library) : m_library(library) {}

    /// Imports files, and folders with all that is below them but the folders `leftOut` (met by any road). Nothing is
    /// checked but the suffix, and a path imported twice gives two items.
    Result ImportFiles(const QStringList& paths, const QStringList& leftOut = {});

    /// Every folder that an import of this run was given, in order, for a window that opens after the import.
    const QStringList& ImportedFolders() const { return m_importedFolders; }

    /// Adds the image that the image editor has handed over.
    MediaItemPtr ImportHostImage(QSize size);

    /// Has every file's metadata and sidecar read before it is added. Needed wherever sidecars are written, or the
    /// first change would replace the sidecar by defaults.
    void SetReadsMetaData(bool reads) { m_readsMetaData = reads; }

    /// The alert's text for rejected paths.
    static QString RejectionMessage(const QStringList& rejected);

    /// The alert's text for folders that could not be read: a line for each, with its reason.
    static QString UnreadMessage(const QList<UnreadFolder>& unread);

    /// Why the entries of the folder cannot be read; empty when they can.
    static QString WhyFolderIsUnreadable(const QString& path);

signals:
    /// Once for every item that an import added, right after it entered the library.
    void FilesAdded(const MediaItemPtr& item);
    /// Once for each import that was given folders, after its `FilesAdded`.
    void FoldersImported(const QStringList& folders);

private:
    /// `visitedFolders` holds canonical paths, and starts with those left out. `canonical` is that of `path` where the
    /// caller knows it, else empty.
    void ImportPath(const QString& path, Result& result, QSet<QString>& visitedFolders, QString canonical = {});

    DBManager& m_library;
    bool m_readsMetaData = false;
    QStringList m_importedFolders;
};
