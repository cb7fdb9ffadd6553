#pragma once

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/library/MediaItem.h"
#include "ovlib/system/Progress.h"

#include <functional>

class DBManager;
class OVThreadPool;

/// Turns media items into pixels for every view and for the exporter: it queues requests, decodes, scales and renders
/// on its workers, and keeps what it has decoded within a memory budget. For the GUI thread, unless noted.
class MediaCache : public RequestServer {
    Q_OBJECT

public:
    /// Fills the set from the preset with that key; false when it cannot. Called on the workers.
    using PresetLoader = std::function<bool(const QString& key, MediaParams& set)>;

    /// The application's cache, made at the first call.
    static MediaCache* Instance();

    /// Works on threads of `tasks` and drops the images of an item of `library` whose crop changes. Both outlive it.
    MediaCache(OVThreadPool& tasks, const DBManager& library);
    ~MediaCache() override;

    void SetPresetLoader(PresetLoader loader);

    /// The result comes to the client's OnRequestDone from the event loop: null when the file cannot be read, the
    /// `FailurePlaceholder` when the image cannot be made from it (null for an export). A client that is not
    /// registered (`RequestClient::ConnectToServer`) when its job is to start hears nothing, and the job is dropped.
    /// Returns the job's delegate, through which it can be cancelled: the one given, or a new one.
    std::shared_ptr<ProgressAbortDelegate> AddRequest(const MediaItemPtr& item, const MediaCacheJob& job,
                                                      RequestClient* client, const QVariant& tag,
                                                      std::shared_ptr<ProgressAbortDelegate> delegate = {});

    void CancelRequests(RequestClient* client) override;
    void CancelRequest(RequestClient* client, const QVariant& tag) override;
    void CancelRequestsExcept(RequestClient* client, const QVariantList& tags) override;
    void CancelQueuedRequests(RequestClient* client) override;
    bool IsRequestActive(RequestClient* client, const QVariant& tag) const override;

    /// Reads the source of the export job `job` of `item` as its render will, on the calling thread, and keeps it for
    /// that render in place of one read so before. For the exporter, which reads the next file while the render before
    /// it runs. Failures and cancellation leave nothing behind: the render meets them again and reports them. Any
    /// thread.
    void ReadExportSourceAhead(const MediaItemPtr& item, const MediaCacheJob& job,
                               const std::shared_ptr<ProgressAbortDelegate>& delegate);

    /// Lets go of the sources kept for the next exports; for the end of an export.
    void DropKeptExportSources();

    /// Cancels everything; later requests wait for ResumeQueue.
    void PauseAndCancelAll();
    void ResumeQueue();

    /// Whether a worker has yet to report back, which takes the event loop.
    bool IsBusy() const;

    /// The cached, unrendered image nearest in size to `job.size`, ready to show at once; null when there is none,
    /// when the job wants a look and the item holds any value at all, or when the cache is busy for longer than 25 ms.
    std::shared_ptr<OVImageBuffer> GetClosestCachedImage(const MediaItemPtr& item, const MediaCacheJob& job);

    /// A texture file as a working image of `size`, or of that size turned if the file lies the other way round; with
    /// the alpha of a companion "_alpha.jpg". Null when there is no such file; a 100 x 100 transparent stand-in when
    /// it cannot be read. Any thread; it loads on the caller's.
    std::shared_ptr<OVImageBuffer> GetImageNow(const QString& path, QSize size, const MediaParams& parameters,
                                               int threads);

signals:
    /// Emitted on a worker.
    void outOfMemory();

    /// Emitted on a worker when a read finds that the file of `item` ends before its picture does, where the read
    /// before did not (`MediaItem::EndsEarly`).
    void sourceEndsEarly(const MediaItemPtr& item);

public slots:
    /// Starts the pruner of the scaled images, unless it runs already. Invoked by name from the workers.
    void launchCachePrune();

private:
    void ProcessQueue();
    void Cancel(RequestClient* client, const std::function<bool(const QVariant& tag)>& selects);

    struct Private;
    std::unique_ptr<Private> d;
};
