#pragma once

#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/export/ExportFiles.h"
#include "FrameworkLib/export/ExportJob.h"
#include "FrameworkLib/export/IExportUi.h"
#include "FrameworkLib/imageio/ImageResults.h"
#include "ovlib/system/OVResult.h"

#include <QObject>

#include <optional>

class Analytics;
class DBManager;
class MediaCache;
class RowsInProgress;

/// What an exporter works with: the cache renders, the library tells whether an item is still there, and the recorder
/// takes the facts of each rendering. Each outlives the exporter.
struct ExportServices {
    MediaCache& cache;
    const DBManager& library;
    Analytics& usage;
};

/// Renders media items at full size and writes them to files, or hands the result back to the image editor. It returns
/// at once and works in the background, writing one image while the next is rendered. For the GUI thread.
///
/// One export runs at a time; a second is ignored. Each that starts ends with exactly one `FinishedRendering`.
class Exporter : public QObject, public RequestClient {
    Q_OBJECT

public:
    Exporter(std::unique_ptr<IExportUi> ui, const ExportServices& services);

    /// Abandons an export that is running.
    ~Exporter() override;

    /// Asks for the options, and starts unless the user cancels. But with `accept` in a hosted run, where it stands for
    /// the window's OK, it asks nothing and replaces each item by its rendering.
    void ExportItems(const MediaList& items, bool accept);

    /// Starts jobs whose targets the caller has chosen.
    void ExportItemsTo(ExportJobs jobs, const ImageWriteOptions& options = {});

    bool IsExporting() const { return m_run != nullptr; }

    /// After an export in which a file could not be written for lack of disk space: the items of the jobs that were
    /// not written, so that they can be tried again once there is room. Empty after any other export.
    const MediaList& UnwrittenForLackOfSpace() const { return m_unwrittenForLackOfSpace; }

    /// Files that are already written stay.
    void OnCancelExport();

    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override;

signals:
    /// Success when every job was written.
    void FinishedRendering(OVResult result);

private:
    struct Run;

    void StartExport(ExportJobs jobs, const ImageWriteOptions& options, bool saving);
    void CreateProgressDelegate(bool saving);
    void Advance();
    void RequestNextRender();
    void ReadNextSourceAhead();
    void StartWriting();
    /// Begins writing the job that renders, from its rows as they come.
    void StartWritingWhileRendering();
    /// Writes the job that `Run::writing` holds, from `image` or else from `rows`, on a thread of its own.
    void BeginWrite(std::shared_ptr<OVImageBuffer> image, std::shared_ptr<RowsInProgress> rows);
    /// `target` is where the rendering went; `rawCopy` where its raw file's copy is, when the source is one, and
    /// `sidecarCopy` where that of its sidecar is.
    void OnWriteDone(WriteImageResult result, const QString& target, const std::optional<RawFileCopy>& rawCopy,
                     const std::optional<RawFileCopy>& sidecarCopy);
    /// Keeps the copy of the job's raw file, which a rendering now stands for, and tells of the files that it made.
    void NoteRawFileCopy(const ExportJob& job, const RawFileCopy& copy, const std::optional<RawFileCopy>& sidecar);
    void TakeBackUnusedRawFileCopies();
    void EndExport();

    std::unique_ptr<IExportUi> m_ui;
    const ExportServices m_services;
    std::unique_ptr<Run> m_run;
    MediaList m_unwrittenForLackOfSpace;
};
