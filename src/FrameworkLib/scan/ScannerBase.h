#pragma once

#include "FrameworkLib/library/FolderMediaItem.h"
#include "ovlib/system/HandOver.h"

#include <QThreadPool>

/// Walks a folder tree on all cores. Every folder travels with a tag, which QueueFolder may replace on the way down.
class ScannerBase : public QObject {
    Q_OBJECT

public:
    void Start(const QString& folder, const QVariant& tag);

    /// A subclass calls this before it is destroyed.
    void WaitUntilDone()
    {
        m_workers.waitForDone();
        MarkTakeOver(this);
    }

signals:
    /// With the tag given to Start. Emitted on a worker.
    void Done(const QVariant& tag);

protected:
    /// Both are called on the workers: for every supported file, and for every sub-folder.
    virtual void ProcessFile(const QString& path, const QVariant& tag) = 0;
    virtual void QueueFolder(const QString& path, const QVariant& tag);

private:
    void Queue(std::function<void()> work);
    void ListFolder(const QString& path, const QVariant& tag);

    QVariant m_tag;
    std::atomic<int> m_unfinished = 0;
    QThreadPool m_workers;
};

/// Links the library's folder items to their parents. Its tag is the MediaItemPtr of the folder to start from.
class ScannerImport : public ScannerBase {
public:
    ~ScannerImport() override { WaitUntilDone(); }

private:
    void ProcessFile(const QString&, const QVariant&) override {}
    void QueueFolder(const QString& path, const QVariant& tag) override;
};
