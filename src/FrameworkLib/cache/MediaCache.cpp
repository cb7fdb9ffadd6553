/*
 * Hands image requests to a fixed set of worker threads and brings the results back to their
 * clients. A request waits in the queue until a worker is idle, runs there through the runner, and
 * is delivered by a call queued to the cache's own thread, which then starts the next. The queue,
 * the idle list and the pause flag have no lock, so requests, cancellations and deliveries have to
 * happen on that one thread.
 */
#include "FrameworkLib/cache/MediaCache.h"

#include "FrameworkLib/cache/JobQueue.h"
#include "FrameworkLib/cache/JobRunner.h"
#include "FrameworkLib/cache/LoadAndResize.h"
#include "FrameworkLib/cache/PruneCache.h"
#include "FrameworkLib/cache/TextureLoader.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/tasks/OVThreadPool.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

/// How long the GUI thread may wait for the cache when it wants a picture at once.
constexpr auto kClosestImagePatience = 25ms;

bool IsHighDensity()
{
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return application && application->devicePixelRatio() > 1;
}

/// The place in `QGuiApplication::screens()` of the screen that shows the window; 0 when it is not known. For the
/// GUI thread.
int ScreenIndexOf(quintptr window)
{
    if (window == 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    for (const QWindow* shown : QGuiApplication::allWindows()) {
        // `winId()` would create a native window for one that has none yet, so `handle()` is asked
        // first.
        if (shown->handle() && shown->winId() == window)
            return std::max(QGuiApplication::screens().indexOf(shown->screen()), 0);
    }
    return 0;
}

} // namespace

// `runner` and `textures` are built on `store`, which therefore has to be declared before them.
// There is one worker fewer than the global pool has threads, but at least one: 8 threads give 7
// workers, 1 gives 1.
struct MediaCache::Private {
    Private(MediaCache* cache, OVThreadPool& tasks)
        : tasks(tasks), runner(store, IsHighDensity(), [cache] { emit cache->outOfMemory(); })
    {
        runner.onEndsEarly = [cache](const MediaItemPtr& item) { emit cache->sourceEndsEarly(item); };
    }

    OVThreadPool& tasks;
    ImageStore store{{}};
    JobRunner runner;
    TextureLoader textures{store};
    JobQueue queue;
    bool paused = false;

    // Last, so that they have stopped before the rest goes.
    std::vector<LoadAndResize> workers =
        std::vector<LoadAndResize>(std::max(QThreadPool::globalInstance()->maxThreadCount() - 1, 1));
    QList<LoadAndResize*> idleWorkers; ///< The first is taken first.
    PruneCache pruner{[this] { store.PruneResized(); }};
};

MediaCache* MediaCache::Instance()
{
    static MediaCache cache(OVThreadPool::Instance(), *DBManager::Instance());
    return &cache;
}

MediaCache::MediaCache(OVThreadPool& tasks, const DBManager& library) : d(std::make_unique<Private>(this, tasks))
{
    for (LoadAndResize& worker : d->workers) {
        tasks.RegisterTask(QStringLiteral("MediaCache%1").arg(d->idleWorkers.size()), &worker, "MediaCache");
        d->idleWorkers << &worker;
    }
    tasks.RegisterTask("MediaCachePruner", &d->pruner, "MediaCache");
    qRegisterMetaType<MediaItemPtr>(); // for `sourceEndsEarly`, which views take on their own thread
    // The request can come from a worker, so the launch is queued to the cache's thread. Several
    // can be queued before the pruner starts, which is why `launchCachePrune` checks again.
    d->runner.SetPruneRequest([this] {
        if (!d->pruner.IsPruning())
            QMetaObject::invokeMethod(this, "launchCachePrune", Qt::QueuedConnection);
    });
    // Direct, so that the item is invalidated before the signal returns, on whichever thread
    // emitted it. A queued call would leave a gap in which images of the old crop could still be
    // found.
    connect(
        &library, &DBManager::cropChanged, this, [this](uint rowId) { d->store.InvalidateItem(rowId); },
        Qt::DirectConnection);
}

MediaCache::~MediaCache()
{
    // Aborting first shortens the wait for the workers, whose destructors block until they have
    // stopped.
    PauseAndCancelAll();
}

void MediaCache::SetPresetLoader(PresetLoader loader)
{
    // Workers read the loader without a lock, so it has to be set before the first request.
    d->runner.presetLoader = std::move(loader);
}

std::shared_ptr<ProgressAbortDelegate> MediaCache::AddRequest(const MediaItemPtr& item, const MediaCacheJob& job,
                                                              RequestClient* client, const QVariant& tag,
                                                              std::shared_ptr<ProgressAbortDelegate> delegate)
{
    if (!delegate)
        delegate = std::make_shared<ProgressAbortDelegate>();
    d->queue.Add(std::make_shared<MediaCacheJobEntry>(item, job, tag, client, delegate, ScreenIndexOf(job.window)));
    ProcessQueue();
    return delegate;
}

void MediaCache::ProcessQueue()
{
    while (!d->paused && !d->idleWorkers.isEmpty()) {
        const JobQueue::Entry entry = d->queue.StartNext();
        if (!entry)
            return;
        // `StartNext` has already moved the entry to the running ones. Left there, a preview whose
        // client has gone would block every later start.
        if (!HasClient(entry->client)) {
            d->queue.running.removeOne(entry);
            continue;
        }

        LoadAndResize* worker = d->idleWorkers.takeFirst();
        const auto deliver = [this, worker, entry](const std::shared_ptr<OVImageBuffer>& image) {
            // The worker and the entry are released before the client is called, so a client that
            // asks for its next image in `OnRequestDone` can get this worker at once, and a
            // finished preview no longer holds back the queue.
            d->idleWorkers << worker;
            d->queue.running.removeOne(entry);
            if (entry->client && HasClient(entry->client) && !entry->delegate->IsAborted())
                entry->client->OnRequestDone(image, entry->tag);
            ProcessQueue();
        };
        worker->work = [this, entry, deliver] {
            const auto image = d->runner.Run(entry->item, entry->job, entry->screenIndex, entry->delegate);
            QMetaObject::invokeMethod(
                this, [deliver, image] { deliver(image); }, Qt::QueuedConnection);
        };
        d->tasks.StartTaskObject(worker);
    }
}

// Waiting entries vanish without a call to the client. A running one is told to abort and loses
// its client, but it stays among the running ones and keeps its worker until the worker reports
// back.
void MediaCache::Cancel(RequestClient* client, const std::function<bool(const QVariant&)>& selects)
{
    const auto isMeant = [&](const JobQueue::Entry& entry) { return entry->client == client && selects(entry->tag); };
    QList<JobQueue::Entry>& waiting = d->queue.waiting;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), isMeant), waiting.end());

    for (const JobQueue::Entry& entry : std::as_const(d->queue.running)) {
        if (isMeant(entry)) {
            entry->delegate->Abort();
            entry->client = nullptr;
        }
    }
}

void MediaCache::CancelRequests(RequestClient* client)
{
    Cancel(client, [](const QVariant&) { return true; });
}

void MediaCache::CancelRequest(RequestClient* client, const QVariant& tag)
{
    Cancel(client, [&](const QVariant& other) { return other == tag; });
}

void MediaCache::CancelRequestsExcept(RequestClient* client, const QVariantList& tags)
{
    Cancel(client, [&](const QVariant& tag) { return !tags.contains(tag); });
}

void MediaCache::CancelQueuedRequests(RequestClient* client)
{
    QList<JobQueue::Entry>& waiting = d->queue.waiting;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [=](auto& entry) { return entry->client == client; }),
                  waiting.end());
}

// False for a request that still waits, and for a cancelled one, whose client is null by then.
bool MediaCache::IsRequestActive(RequestClient* client, const QVariant& tag) const
{
    return std::ranges::any_of(d->queue.running,
                               [&](auto& entry) { return entry->client == client && entry->tag == tag; });
}

void MediaCache::ReadExportSourceAhead(const MediaItemPtr& item, const MediaCacheJob& job,
                                       const std::shared_ptr<ProgressAbortDelegate>& delegate)
{
    d->runner.ReadExportSourceAhead(item, job, delegate);
}

void MediaCache::DropKeptExportSources()
{
    d->runner.DropKeptSources();
}

// Requests added while paused are kept and can start after `ResumeQueue`; those dropped here do
// not come back.
void MediaCache::PauseAndCancelAll()
{
    d->paused = true;
    d->queue.waiting.clear();
    for (const JobQueue::Entry& entry : std::as_const(d->queue.running)) {
        entry->delegate->Abort();
        entry->client = nullptr;
    }
}

void MediaCache::ResumeQueue()
{
    d->paused = false;
    QMetaObject::invokeMethod(this, &MediaCache::ProcessQueue, Qt::QueuedConnection);
}

// Aborted jobs count until their worker has reported back; waiting ones do not count.
bool MediaCache::IsBusy() const
{
    return !d->queue.running.isEmpty();
}

std::shared_ptr<OVImageBuffer> MediaCache::GetClosestCachedImage(const MediaItemPtr& item, const MediaCacheJob& job)
{
    // The store holds unrendered images, so an item with edits to show finds no match there.
    if (job.render && !item->GetRenderParams().IsEmpty())
        return nullptr;
    const auto closest = d->store.FindClosest(item->RowId(), job.size, kClosestImagePatience);
    return closest ? d->runner.Convert(*closest, {closest->image->organization}, job, ScreenIndexOf(job.window), 1)
                   : nullptr;
}

void MediaCache::launchCachePrune()
{
    if (!d->pruner.IsPruning())
        d->tasks.StartTaskObject(&d->pruner);
}

std::shared_ptr<OVImageBuffer> MediaCache::GetImageNow(const QString& path, QSize size, const MediaParams& parameters,
                                                       int threads)
{
    return d->textures.Load(path, size, parameters, threads);
}
