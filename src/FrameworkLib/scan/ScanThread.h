#pragma once

#include "FrameworkLib/library/FolderMediaItem.h"
#include "FrameworkLib/library/LibraryServices.h"
#include "FrameworkLib/tasks/OVThread.h"

#include <QStringList>

#include <condition_variable>

/// Keeps the library in step with the disk, in the background; what it finds goes out as change notices. It registers
/// itself with the task pool, starts at once and runs in steps until the program ends: each step registers the folder
/// trees of the folder list, then scans the folder, if there is one. The setters are thread-safe.
class ScanThread : public OVThread {
    Q_OBJECT

public:
    /// With pacing, the pauses after each stored batch shrink as a scan goes on; without, each is 10 ms. The services
    /// outlive the task.
    ScanThread(const LibraryServices& services, const QString& taskName, bool pacing = true);
    ~ScanThread() override;

    /// Scans one folder for images and sub-folders, interrupting the scan in progress; the empty path only interrupts.
    void SetFolder(const QString& path);
    QString GetFolder() const;

    /// Registers these folders and two levels of folders below them at the next step, and switches to recursive.
    void SetFolderList(const QStringList& folders);
    /// Those of the list that no step has taken yet.
    QStringList GetFolderList() const;

    /// Whether SetFolder, too, looks for folders two levels deep in place of images.
    void SetRecursive(bool recursive);
    void SetSkipSubfolders(bool skip);
    void SetMode(bool pacing);

    /// Returns once the step in progress has ended.
    void WaitForStep();

    void process() override;

signals:
    /// A folder that was met is in the library already, so no notice tells of it.
    void ExistingFolderFound(const QString& path);
    void ScanIsDone(const QString& folder);

    /// A step found no folder to scan. An idle task says so about every 125 ms.
    void NothingToScan();

private:
    /// Whether the step was asked to end, for a new folder or the end of the program.
    bool IsInterrupted() const;
    bool IsPacing() const;

    /// Waits, but no longer than until a new folder is given, or the program ends.
    void Pause(unsigned long milliseconds);

    /// Runs one step; returns how long to wait before the next.
    unsigned long RunStep();
    void RunFolderList();

    /// The library's folder item for an existing folder, added and announced when it is new.
    FolderMediaItemPtr RegisterFolder(const QString& path, const FolderMediaItemPtr& parent = {});

    /// Registers the folders in `folder`, and at depth 0 those in each of them.
    void EnumerateFolderTree(const FolderMediaItemPtr& folder, int depth);

    /// Adds the new images of the folder and removes those that have gone from the disk.
    void ScanOneLevel(const FolderMediaItemPtr& folder);

    /// Adds the images to the library below the folder and tells of them and of the folder's new content.
    void StoreImages(const FolderMediaItemPtr& folder, MediaList& images);

    /// Takes the item out of the library and out of every folder that holds it.
    void RemoveFromLibrary(const MediaItemPtr& item);

    const LibraryServices m_services;

    // Under the state lock.
    QString m_folder;
    QStringList m_folderList;
    bool m_recursive = false;
    bool m_skipSubfolders = false;
    bool m_restart = false;
    bool m_pacing = true;

    std::condition_variable_any m_wake; ///< With the state lock: a new folder, or a new folder list.
    std::mutex m_stepMutex;
};
