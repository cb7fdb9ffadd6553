#include "FrameworkLib/scan/ScanThread.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/scan/SupportedCameras.h"
#include "FrameworkLib/tasks/OVThreadPool.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <utility>

namespace {

constexpr int kFolderTreeLevels = 2;

/// New images are stored this many at a time.
constexpr int kBatchSize = 17;

/// A notice that keeps being repeated is held back, so a long scan has its own delivered, at ever longer intervals.
constexpr int kFirstAnnouncementMilliseconds = 60;

/// The photo manager's catalogues and previews are folders full of nothing that we want.
bool IsFolderToEnter(const QFileInfo& entry)
{
    return entry.isDir() && !entry.fileName().endsWith(".lrcat") && !entry.fileName().endsWith(".lrdata");
}

MediaItemPtr ReadImageItem(const QString& path)
{
    const auto item = std::make_shared<ImageMediaItem>(path);
    if (!MetaDataIO::ParseInto(*item))
        return nullptr;
    if (IsRawFileType(FileTypeOfPath(path)) && !IsSupportedCamera(*item))
        item->SetLoadState(LoadState::UnsupportedCamera);
    return item;
}

void StoreBatch(const FolderMediaItemPtr& folder, const MediaList& images)
{
    if (images.isEmpty())
        return;
    DBManager::Instance()->AddItems(folder, images);
    ItemDispatcher::Instance()->DispatchList(ChangeKind::Created, images);
    folder->NotifyChange(ChangeKind::ImagesAdded);
}

} // namespace

ScanThread::ScanThread(const QString& taskName)
{
    // Started at once, so that it has its thread before the first folder is asked for; that first run has nothing
    // to do and tells nobody.
    OVThreadPool::Instance().RegisterTask(taskName, this, {}, true);
}

ScanThread::~ScanThread()
{
    StopAndWait();
}

void ScanThread::SetFolder(const QString& path)
{
    std::unique_lock lock(*StateLock());
    m_folder = path;
    m_restart = true;
    lock.unlock();
    OVThreadPool::Instance().StartTaskObject(this);
}

QString ScanThread::GetFolder() const
{
    const std::shared_lock lock(*StateLock());
    return m_folder;
}

void ScanThread::SetFolderList(const QStringList& folders)
{
    std::unique_lock lock(*StateLock());
    m_folderList = folders;
    m_recursive = true;
    lock.unlock();
    OVThreadPool::Instance().StartTaskObject(this);
}

void ScanThread::WaitForStep()
{
    const std::lock_guard lock(m_stepMutex);
}

void ScanThread::process()
{
    while (IsPaused() && !IsStopRequested())
        Sleep(100);

    const std::lock_guard step(m_stepMutex);
    std::unique_lock lock(*StateLock());
    if (!std::exchange(m_hasRun, true) && m_folder.isEmpty() && m_folderList.isEmpty())
        return;
    m_restart = false;
    const QStringList trees = std::exchange(m_folderList, {});
    const QString single = m_folder;
    lock.unlock();

    for (const QString& path : trees) {
        if (const FolderMediaItemPtr folder = RegisterFolder(path))
            EnumerateFolderTree(folder, kFolderTreeLevels);
    }
    if (const FolderMediaItemPtr folder = RegisterFolder(single)) {
        m_recursive ? EnumerateFolderTree(folder, kFolderTreeLevels) : ScanOneLevel(folder);
        emit ScanIsDone(single);
    }

    // Whoever interrupted this step has started the next.
    lock.lock();
    if (IsInterrupted())
        return;
    m_folder.clear();
    const bool hasMoreWork = !m_folderList.isEmpty();
    lock.unlock();
    if (!hasMoreWork) {
        ItemDispatcher::Instance()->Flush();
        emit NothingToScan();
    }
}

FolderMediaItemPtr ScanThread::RegisterFolder(const QString& path, const FolderMediaItemPtr& parent)
{
    if (!QFileInfo(path).isDir())
        return nullptr;

    bool created = false;
    const FolderMediaItemPtr folder = DBManager::Instance()->GetOrAddFolderItem(path, created);
    if (parent) {
        parent->AddChild(folder);
        folder->AddParent(parent);
    }
    if (created)
        folder->NotifyChange(ChangeKind::Created);
    else
        emit ExistingFolderFound(folder->Path());
    return folder;
}

void ScanThread::EnumerateFolderTree(const FolderMediaItemPtr& folder, int levels)
{
    QList<FolderMediaItemPtr> subfolders;
    for (QDirIterator entries(folder->Path(), QDir::Dirs | QDir::NoDotAndDotDot);
         entries.hasNext() && !IsInterrupted();) {
        const QString path = entries.next();
        if (IsFolderToEnter(entries.fileInfo()))
            subfolders << RegisterFolder(path, folder);
    }
    for (const FolderMediaItemPtr& subfolder : std::as_const(subfolders)) {
        if (subfolder && levels > 1)
            EnumerateFolderTree(subfolder, levels - 1);
    }
}

void ScanThread::ScanOneLevel(const FolderMediaItemPtr& folder)
{
    const QDir directory(folder->Path());
    if (!directory.isReadable())
        return;

    QHash<QString, MediaItemPtr> unseen;
    for (const MediaItemPtr& image : folder->GetChildren(ItemType::Image))
        unseen.insert(image->Path(), image);

    MediaList batch;
    QElapsedTimer clock;
    clock.start();
    qint64 nextAnnouncement = kFirstAnnouncementMilliseconds;

    // By name, so that what the browser shows first arrives first.
    for (const QFileInfo& entry : directory.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = entry.filePath();
        if (IsInterrupted())
            break;
        if (IsFolderToEnter(entry) && !m_skipSubfolders)
            RegisterFolder(path, folder);
        if (!entry.isFile() || FileTypeOfPath(path) == FileType::Unknown || unseen.remove(path))
            continue;

        if (const MediaItemPtr image = ReadImageItem(path))
            batch << image;
        if (batch.size() < kBatchSize)
            continue;
        StoreBatch(folder, std::exchange(batch, {}));
        if (clock.elapsed() > nextAnnouncement) {
            ItemDispatcher::Instance()->Flush();
            nextAnnouncement = 2 * clock.elapsed();
        }
    }
    StoreBatch(folder, batch);

    if (IsInterrupted() || unseen.isEmpty())
        return;
    for (const MediaItemPtr& gone : std::as_const(unseen)) {
        folder->RemoveChild(gone);
        DBManager::Instance()->RemoveItem(gone);
    }
    folder->NotifyChange(ChangeKind::ImagesAdded);
}
