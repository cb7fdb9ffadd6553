#pragma once

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/library/MediaItem.h"
#include "ovlib/system/Progress.h"

class RequestClient;

struct MediaCacheJobEntry {
    MediaItemPtr item;
    MediaCacheJob job;
    QVariant tag;
    RequestClient* client = nullptr; ///< Null once the request has been cancelled.
    std::shared_ptr<ProgressAbortDelegate> delegate;
    int screenIndex = 0; ///< Of the screen that shows the job's window, found when the job was asked for.
};

/// The order in which requests start.
class JobQueue {
public:
    using Entry = std::shared_ptr<MediaCacheJobEntry>;

    /// An urgent job goes ahead of the ordinary ones, but lets one of them keep its place behind every urgent job.
    void Add(Entry entry);

    /// Moves the first job to the running ones; null when it has to wait, or there is none.
    Entry StartNext();

    QList<Entry> waiting;
    QList<Entry> running;
};
