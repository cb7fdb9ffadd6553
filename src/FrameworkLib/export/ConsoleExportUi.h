#pragma once

#include "FrameworkLib/export/IExportUi.h"

/// For runs without a window: written files on standard output, failures on standard error, one line each.
class ConsoleExportUi : public IExportUi {
public:
    /// There is nobody to ask.
    std::optional<ImageWriteOptions> AskForOptions(const MediaList&) override { return std::nullopt; }
    void ShowProgress(ExportToDiskProgressAbort&, bool) override {}
    void ReportStarting(const QString& target) override;
    void ReportWritten(const QString& target) override;
    void ReportSkipped(const QString& target, const QString& reason) override;
    void ReportFailure(const QString& message) override;
    void ReportWarning(const QString& message) override { ReportFailure(message); }
};
