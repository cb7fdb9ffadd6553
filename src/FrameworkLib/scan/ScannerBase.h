#pragma once

#include "FrameworkLib/scan/ScannerWorker.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>

#include <memory>
#include <mutex>
#include <vector>

class OVThreadPool;

/// Walks a folder tree with one worker task for each core: the workers take folders to list and batches of files to
/// handle from two queues. Every folder and batch travels with a tag, which `QueueFolder` may replace on the way down.
/// For the thread that makes it, which must run an event loop: that is where the workers report back.
class ScannerBase : public QObject {
    Q_OBJECT

public:
    /// The workers run on `tasks`, which outlives the scanner.
    explicit ScannerBase(OVThreadPool& tasks);
    /// Stops the workers and waits for them.
    ~ScannerBase() override;

    void Start(const QString& folder, const QVariant& tag);

signals:
    /// With the tag given to Start, whenever a worker ends while there is nothing left to hand out.
    void Done(const QVariant& tag);

public slots:
    /// Hands the next batch of files, else the next folder, to an idle worker.
    void ProcessQueue();

protected:
    /// Both are called on the workers: for every supported file, and for every sub-folder.
    virtual void ProcessFile(const QString& path, const QVariant& tag) = 0;
    /// Queues the folder for listing.
    virtual void QueueFolder(const QString& path, const QVariant& tag);

    /// Waits for the workers' runs to end. A subclass calls it before it is destroyed, since the workers call it.
    void StopWorkers();

private:
    friend class ScannerWorker;
    void QueueFiles(const QStringList& files, const QVariant& tag);

    OVThreadPool& m_tasks;
    std::mutex m_queueMutex; ///< Guards the two queues and the idle workers.
    QList<QPair<QString, QVariant>> m_folderQueue;
    QList<QPair<QStringList, QVariant>> m_fileQueue;
    QList<ScannerWorker*> m_idleWorkers;
    std::vector<std::unique_ptr<ScannerWorker>> m_workers;
    QVariant m_tag;
    QElapsedTimer m_timer;
};
