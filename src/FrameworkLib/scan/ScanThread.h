#pragma once

#include "FrameworkLib/library/FolderMediaItem.h"
#include "FrameworkLib/tasks/OVThread.h"

#include <QStringList>

/// Keeps the library in step with the disk, in the background; what it finds goes out as change notices. It registers
/// itself with the task pool and runs only while it has work. The setters are thread-safe.
class ScanThread : public OVThread {
    Q_OBJECT

public:
    explicit ScanThread(const QString& taskName);
    ~ScanThread() override;

    /// Scans one folder for images and sub-folders, interrupting the scan in progress; the empty path only interrupts.
    void SetFolder(const QString& path);
    QString GetFolder() const;

    /// Registers these folders and two levels of folders below them, and switches to recursive.
    void SetFolderList(const QStringList& folders);

    /// Whether SetFolder, too, looks for folders two levels deep in place of images.
    void SetRecursive(bool recursive) { m_recursive = recursive; }
    void SetSkipSubfolders(bool skip) { m_skipSubfolders = skip; }

    /// Returns once the step in progress has ended.
    void WaitForStep();

    void process() override;

signals:
    /// A folder that was met is in the library already, so no notice tells of it.
    void ExistingFolderFound(const QString& path);
    void ScanIsDone(const QString& folder);

    /// All work is done, and its notices have been delivered.
    void NothingToScan();

private:
    bool IsInterrupted() const { return m_restart || IsStopRequested(); }
    FolderMediaItemPtr RegisterFolder(const QString& path, const FolderMediaItemPtr& parent = {});
    void EnumerateFolderTree(const FolderMediaItemPtr& folder, int levels);
    void ScanOneLevel(const FolderMediaItemPtr& folder);

    QString m_folder;
    QStringList m_folderList;
    std::atomic<bool> m_recursive = false;
    std::atomic<bool> m_skipSubfolders = false;
    std::atomic<bool> m_restart = false;
    bool m_hasRun = false; ///< The first run comes at registration, before anything is asked. Under the state lock.
    std::mutex m_stepMutex;
};
