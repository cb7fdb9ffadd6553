#pragma once

#include "FrameworkLib/export/IExportUi.h"

class WindowSessionLink;

/// The export's dialogs and message boxes, for runs that have a window.
class ExportDialogs : public IExportUi {
public:
    /// The options are asked for over the window of `session`, which outlives the dialogs.
    explicit ExportDialogs(const WindowSessionLink& session) : m_session(session) {}

    std::optional<ImageWriteOptions> AskForOptions(const MediaList& items) override;
    void ShowProgress(ExportToDiskProgressAbort& progress, bool saving) override;
    void ReportWritten(const QString&) override {}

    /// Says nothing: the browser marks such an image as unusable.
    void ReportSkipped(const QString&, const QString&) override {}
    /// Unless nothing has been written at all, which the browser cannot show.
    void ReportNothingWritten(const QStringList& reasons) override;
    void ReportFailure(const QString& message) override;

    /// On standard error: the window tells of it in its own way, and a message box for every file would be too much.
    void ReportWarning(const QString& message) override;

private:
    const WindowSessionLink& m_session;
};
