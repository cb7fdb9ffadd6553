#include "FrameworkLib/scan/ScanThread.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/scan/SupportedCameras.h"
#include "FrameworkLib/tasks/OVThreadPool.h"

#include <QDirIterator>

#include <mutex>

namespace {

// Milliseconds between steps.
constexpr unsigned long kIdleWait = 125;
constexpr unsigned long kAfterScan = 10;

/// New items are stored this many at a time.
constexpr int kImageBatch = 17;
constexpr int kFolderBatch = 33;

/// A long listing rests this long after every so many entries.
constexpr int kEntriesBetweenRests = 2000;
constexpr unsigned long kRest = 10;

/// The pause after each stored batch when not pacing.
constexpr unsigned long kUnpacedPause = 10;

/// Hidden folders, and the photo manager's catalogues and previews, hold nothing that we want. A link is an entry of
/// its own, not the folder that it leads to.
bool IsFolderToEnter(const QFileInfo& entry)
{
    const QString name = entry.fileName();
    return entry.isDir() && !entry.isSymLink() && !name.startsWith('.') && !name.endsWith(".lrcat") &&
           !name.endsWith(".lrdata") && !entry.isHidden() && entry.exists();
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

} // namespace

ScanThread::ScanThread(const LibraryServices& services, const QString& taskName, bool pacing)
    : m_services(services), m_pacing(pacing)
{
    m_services.tasks.RegisterTask(taskName, this, {}, true);
}

ScanThread::~ScanThread()
{
    RequestStop();
    {
        const std::lock_guard lock(*StateLock());
    }
    m_wake.notify_all();
    StopAndWait();
}

void ScanThread::SetFolder(const QString& path)
{
    {
        const std::lock_guard lock(*StateLock());
        m_folder = path;
        m_restart = true;
    }
    m_wake.notify_all();
}

QString ScanThread::GetFolder() const
{
    const std::shared_lock lock(*StateLock());
    return m_folder;
}

void ScanThread::SetFolderList(const QStringList& folders)
{
    {
        const std::lock_guard lock(*StateLock());
        m_folderList = folders;
        m_recursive = true;
    }
    m_wake.notify_all();
}

QStringList ScanThread::GetFolderList() const
{
    const std::shared_lock lock(*StateLock());
    return m_folderList;
}

void ScanThread::SetRecursive(bool recursive)
{
    const std::lock_guard lock(*StateLock());
    m_recursive = recursive;
}

void ScanThread::SetSkipSubfolders(bool skip)
{
    const std::lock_guard lock(*StateLock());
    m_skipSubfolders = skip;
}

void ScanThread::SetMode(bool pacing)
{
    const std::lock_guard lock(*StateLock());
    m_pacing = pacing;
}

void ScanThread::WaitForStep()
{
    const std::lock_guard lock(m_stepMutex);
}

bool ScanThread::IsInterrupted() const
{
    const std::shared_lock lock(*StateLock());
    return m_restart || IsStopRequested();
}

bool ScanThread::IsPacing() const
{
    const std::shared_lock lock(*StateLock());
    return m_pacing;
}

void ScanThread::Pause(unsigned long milliseconds)
{
    std::unique_lock lock(*StateLock());
    m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_restart || IsStopRequested(); });
}

void ScanThread::process()
{
    while (!IsStopRequested()) {
        if (IsPaused()) {
            Sleep(100);
            continue;
        }
        const unsigned long wait = RunStep();

        // Outside the step, so that whoever waits for it does not wait for this too; cut short by new work.
        std::unique_lock lock(*StateLock());
        m_wake.wait_for(lock, std::chrono::milliseconds(wait),
                        [this] { return m_restart || !m_folderList.isEmpty() || IsStopRequested(); });
    }
}

unsigned long ScanThread::RunStep()
{
    const std::lock_guard step(m_stepMutex);
    {
        const std::lock_guard lock(*StateLock());
        m_restart = false;
    }
    RunFolderList();

    unsigned long wait = kIdleWait;
    std::shared_lock lock(*StateLock());
    const QString folder = m_folder;
    const bool recursive = m_recursive;
    lock.unlock();
    if (folder.isEmpty()) {
        emit NothingToScan();
    } else if (QFileInfo(folder).isDir()) {
        if (const FolderMediaItemPtr item = RegisterFolder(folder))
            recursive ? EnumerateFolderTree(item, 0) : ScanOneLevel(item);
        emit ScanIsDone(folder);
        wait = kAfterScan;
    }

    const std::lock_guard endLock(*StateLock());
    if (!m_restart)
        m_folder.clear();
    return wait;
}

void ScanThread::RunFolderList()
{
    for (;;) {
        std::unique_lock lock(*StateLock());
        if (m_folderList.isEmpty())
            return;
        const QString path = QDir::cleanPath(m_folderList.takeFirst());
        lock.unlock();

        // An interrupted enumeration returns at once: after a restart the rest are registered, not enumerated.
        if (!path.isEmpty() && QFileInfo(path).isDir()) {
            if (const FolderMediaItemPtr folder = RegisterFolder(path))
                EnumerateFolderTree(folder, 0);
        }
    }
}

FolderMediaItemPtr ScanThread::RegisterFolder(const QString& path, const FolderMediaItemPtr& parent)
{
    // Found and added under one lock, so that two scans that meet the folder at once make one item of it.
    bool created = false;
    const FolderMediaItemPtr folder = m_services.library.GetOrAddFolderItem(path, created);
    if (parent)
        folder->AddParent(parent);
    if (created)
        folder->NotifyChange(ChangeKind::Created);
    else
        emit ExistingFolderFound(folder->Path());
    return folder;
}

void ScanThread::EnumerateFolderTree(const FolderMediaItemPtr& folder, int depth)
{
    MediaList batch;
    QList<FolderMediaItemPtr> subfolders;
    int storedBatches = 0;
    const auto store = [&] {
        m_services.library.AddItems(folder, batch);
        m_services.notices.DispatchList(ChangeKind::Created, batch);
        batch.clear();
        ++storedBatches;
    };

    int entries = 0;
    for (QDirIterator listing(folder->Path(), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
         listing.hasNext() && !IsInterrupted();) {
        const QString path = QDir::cleanPath(listing.next());
        if (IsFolderToEnter(listing.fileInfo())) {
            if (const FolderMediaItemPtr known = m_services.library.GetFolderItem(path)) {
                known->AddParent(folder);
                subfolders << known;
                emit ExistingFolderFound(known->Path());
            } else {
                const auto created = std::make_shared<FolderMediaItem>(path);
                batch << created;
                subfolders << created;
                if (batch.size() >= kFolderBatch && !IsInterrupted()) {
                    store();
                    Pause(IsPacing() ? 100 / (storedBatches + 1) + 5 : kUnpacedPause);
                }
            }
        }
        if (++entries % kEntriesBetweenRests == 0)
            Sleep(kRest);
    }
    if (!batch.isEmpty() && !IsInterrupted())
        store();

    if (depth == 0) {
        for (const FolderMediaItemPtr& subfolder : std::as_const(subfolders)) {
            if (IsInterrupted())
                return;
            EnumerateFolderTree(subfolder, depth + 1);
        }
    }
}

void ScanThread::ScanOneLevel(const FolderMediaItemPtr& folder)
{
    const QDir directory(folder->Path());
    if (!directory.isReadable())
        return;

    std::shared_lock lock(*StateLock());
    const bool skipSubfolders = m_skipSubfolders;
    const bool recursive = m_recursive;
    lock.unlock();

    // Paths compare exactly: these file systems tell a.jpg from A.jpg.
    QHash<QString, MediaItemPtr> unseen;
    for (const MediaItemPtr& image : folder->GetChildren(ItemType::Image))
        unseen.insert(image->Path(), image);

    MediaList batch;
    int storedBatches = 1; // The first pause is that of the second.
    bool interrupted = false;
    // By name, as the browser shows a folder's images in the order in which they were met: these file systems list
    // a folder in the order of their own tables. A hidden file is a photograph like any other; what only bears a
    // photograph's name, as the companions that other systems leave on memory cards, has no metadata to read.
    const QDir::Filters entries = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : directory.entryInfoList(entries)) {
        if ((interrupted = IsInterrupted()))
            break;
        if (entry.isDir() && !entry.isSymLink() && !skipSubfolders) {
            if (IsFolderToEnter(entry))
                RegisterFolder(QDir::cleanPath(entry.filePath()), folder);
            continue;
        }
        const QString path = folder->Path() + '/' + entry.fileName();
        if (recursive || FileTypeOfPath(path) == FileType::Unknown || unseen.remove(path) > 0)
            continue;

        const MediaItemPtr image = ReadImageItem(path);
        if (!image || IsInterrupted())
            continue;
        batch << image;
        if (batch.size() >= kImageBatch) {
            StoreImages(folder, batch);
            ++storedBatches;
            Pause(IsPacing() ? 100 / storedBatches : kUnpacedPause);
        }
    }

    // An image that the folder held and the disk no longer does has gone. The browser shows the folder anew.
    if (!interrupted && !recursive && !unseen.isEmpty()) {
        for (const MediaItemPtr& gone : std::as_const(unseen))
            RemoveFromLibrary(gone);
        folder->NotifyChange(ChangeKind::ImagesAdded);
    }
    Sleep(kAfterScan);
    if (!batch.isEmpty())
        StoreImages(folder, batch);
}

void ScanThread::StoreImages(const FolderMediaItemPtr& folder, MediaList& images)
{
    m_services.library.AddItems(folder, images);
    m_services.notices.DispatchList(ChangeKind::Created, images);
    images.clear();
    folder->NotifyChange(ChangeKind::ImagesAdded);
}

void ScanThread::RemoveFromLibrary(const MediaItemPtr& item)
{
    for (const uint parentId : item->ParentRowIds()) {
        if (const auto parent = std::dynamic_pointer_cast<MediaCollection>(m_services.library.GetItemByRowId(parentId)))
            parent->RemoveChild(item);
    }
    m_services.library.RemoveItemByRowId(item->RowId());
}
