#pragma once

#include "FrameworkLib/tasks/OVThread.h"

#include <QStringList>
#include <QVariant>

class ScannerBase;

/// One of a scanner's workers: lists a folder, or handles a batch of files. Given its work while it is idle.
class ScannerWorker : public OVThread {
    Q_OBJECT

public:
    explicit ScannerWorker(ScannerBase& owner) : m_owner(owner) {}
    ~ScannerWorker() override { StopAndWait(); }

    /// Sets the work of the next run, under the owner's queue mutex.
    void Assign(const QString& folder, const QStringList& files, const QVariant& tag);

    void process() override;

    /// Milliseconds that the workers of all scanners have worked, for the log.
    static qint32 TotalMilliseconds();

signals:
    /// Emitted on the worker's thread when a run has ended.
    void workerDone();

private:
    ScannerBase& m_owner;
    QVariant m_tag;
    QString m_folder;
    QStringList m_files;
};
