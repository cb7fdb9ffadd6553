#pragma once

#include "FrameworkLib/scan/ScannerBase.h"

/// Links the library's folder items to their parents. Its tag is the `FolderMediaItemPtr` of the folder to start from.
class ScannerImport : public ScannerBase {
public:
    ScannerImport();
    ~ScannerImport() override { StopWorkers(); }

private:
    void ProcessFile(const QString&, const QVariant&) override {}
    void QueueFolder(const QString& path, const QVariant& tag) override;

    std::mutex m_mutex; ///< Around the lookup and the linking.
};
