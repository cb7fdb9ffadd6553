#pragma once

#include "FrameworkLib/scan/ScannerBase.h"

class DBManager;

/// Links the library's folder items to their parents. Its tag is the `FolderMediaItemPtr` of the folder to start from.
class ScannerImport : public ScannerBase {
public:
    ScannerImport(const DBManager& library, OVThreadPool& tasks);
    ~ScannerImport() override { StopWorkers(); }

private:
    void ProcessFile(const QString&, const QVariant&) override {}
    void QueueFolder(const QString& path, const QVariant& tag) override;

    const DBManager& m_library;
    std::mutex m_mutex; ///< Around the lookup and the linking.
};
