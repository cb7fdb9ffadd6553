/*
 * Looks up each sub-folder's library item, links it to its parent from the tag, and queues it as
 * the tag for the next level down.
 */
#include "FrameworkLib/scan/ScannerImport.h"

#include "FrameworkLib/library/DBManager.h"

ScannerImport::ScannerImport(const DBManager& library, OVThreadPool& tasks) : ScannerBase(tasks), m_library(library)
{
    qRegisterMetaType<FolderMediaItemPtr>("FolderMediaItemPtr");
}

void ScannerImport::QueueFolder(const QString& path, const QVariant& tag)
{
    const FolderMediaItemPtr parent = tag.value<FolderMediaItemPtr>();
    FolderMediaItemPtr folder;
    {
        const std::lock_guard lock(m_mutex);
        folder = m_library.GetFolderItem(path);
        if (parent && folder)
            parent->AddChild(folder);
    }
    // Without an item, the folder is still walked, but its direct sub-folders are linked to
    // nothing.
    ScannerBase::QueueFolder(path, QVariant::fromValue(folder));
}
