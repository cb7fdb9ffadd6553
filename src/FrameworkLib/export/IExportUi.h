#pragma once

#include "FrameworkLib/imageio/ImageWriteOptions.h"
#include "FrameworkLib/library/MediaItem.h"

#include <optional>

class ExportToDiskProgressAbort;

/// What an export asks of the user and tells them.
class IExportUi {
public:
    virtual ~IExportUi() = default;

    /// Nothing when the user cancels.
    virtual std::optional<ImageWriteOptions> AskForOptions(const MediaList& items) = 0;

    /// Shows `progress` until it has finished. `saving` tells that the export replaces the originals.
    virtual void ShowProgress(ExportToDiskProgressAbort& progress, bool saving) = 0;

    /// A job's rendering begins; its file may still be numbered when it is written.
    virtual void ReportStarting(const QString& /*target*/) {}

    virtual void ReportWritten(const QString& target) = 0;

    /// The job's item was known to be unusable, for the given reason.
    virtual void ReportSkipped(const QString& target, const QString& reason) = 0;

    /// At the end of an export that wrote nothing because every item that it did not fail on was known to be
    /// unusable, with the reasons already given one by one to `ReportSkipped`. May run an event loop.
    virtual void ReportNothingWritten(const QStringList& /*reasons*/) {}

    /// May run an event loop until the user has read it.
    virtual void ReportFailure(const QString& message) = 0;

    /// Something the user should know of a file that has been written, such as that its source ended early. Never
    /// waits for the user.
    virtual void ReportWarning(const QString& /*message*/) {}
};
