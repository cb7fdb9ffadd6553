/*
 * Feeds two queues to a fixed set of workers. Start queues the first folder and calls
 * ProcessQueue, which gives an idle worker one item; while it runs, the worker queues the
 * sub-folders and file batches it finds, and its workerDone signal leads back to ProcessQueue. The
 * queues and the list of idle workers are shared between threads and change under m_queueMutex
 * once the workers run.
 */
#include "FrameworkLib/scan/ScannerBase.h"

#include "FrameworkLib/tasks/OVThreadPool.h"
#include "ovlib/system/Logger.h"

#include <QThread>

ScannerBase::ScannerBase(OVThreadPool& tasks) : m_tasks(tasks)
{
    const int count = QThread::idealThreadCount();
    // Part of the address goes into the task names because the pool keeps one task for each name,
    // and several scanners may be registered at once.
    const QString scanner = QString::number(static_cast<quint32>(reinterpret_cast<quintptr>(this)));
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<ScannerWorker>(*this);
        m_tasks.RegisterTask(QStringLiteral("Scanner%1Worker%2").arg(scanner).arg(i), worker.get(), "Scanner");
        connect(worker.get(), &ScannerWorker::workerDone, this, &ScannerBase::ProcessQueue);
        m_idleWorkers << worker.get();
        m_workers.push_back(std::move(worker));
    }
}

ScannerBase::~ScannerBase()
{
    StopWorkers();
}

void ScannerBase::StopWorkers()
{
    for (const auto& worker : m_workers)
        worker->StopAndWait();
}

void ScannerBase::Start(const QString& folder, const QVariant& tag)
{
    m_timer.start();
    // The qualified call passes over a subclass's override: ScannerImport's would take the tag,
    // which is the start folder's own item, for the parent.
    ScannerBase::QueueFolder(folder, tag);
    m_tag = tag;
    ProcessQueue();
}

void ScannerBase::QueueFolder(const QString& path, const QVariant& tag)
{
    const std::lock_guard lock(m_queueMutex);
    m_folderQueue.append({path, tag});
}

void ScannerBase::QueueFiles(const QStringList& files, const QVariant& tag)
{
    const std::lock_guard lock(m_queueMutex);
    m_fileQueue.append({files, tag});
}

void ScannerBase::ProcessQueue()
{
    std::unique_lock lock(m_queueMutex);
    // Called from Start, this has no sending worker, so nothing is added to the idle list.
    if (auto* worker = qobject_cast<ScannerWorker*>(sender()))
        m_idleWorkers << worker;
    const QString elapsed = QString::number(m_timer.elapsed());

    if (!m_fileQueue.isEmpty() && !m_idleWorkers.isEmpty()) {
        ScannerWorker* worker = m_idleWorkers.takeFirst();
        const auto [files, tag] = m_fileQueue.takeFirst();
        worker->Assign({}, files, tag);
        lock.unlock();
        m_tasks.StartTaskObject(worker);
        LogMessage(QStringLiteral("%1 Scanning ProcessQueue Files %2").arg(elapsed).arg(files.size()));
    } else if (!m_folderQueue.isEmpty() && !m_idleWorkers.isEmpty()) {
        LogMessage(QStringLiteral("%1 Scanning ProcessQueue Folder").arg(elapsed));
        ScannerWorker* worker = m_idleWorkers.takeFirst();
        const auto [folder, tag] = m_folderQueue.takeFirst();
        worker->Assign(folder, {}, tag);
        lock.unlock();
        m_tasks.StartTaskObject(worker);
    } else if (m_fileQueue.isEmpty() && m_folderQueue.isEmpty()) {
        // The mutex is not recursive: a directly connected slot that called Start again would
        // block on it if it were still held.
        lock.unlock();
        emit Done(m_tag);
        LogMessage(QStringLiteral("Scanning MT took %1 ms, the workers %2 ms")
                       .arg(elapsed)
                       .arg(ScannerWorker::TotalMilliseconds()));
    }
}
