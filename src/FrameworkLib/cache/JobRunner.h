#pragma once

#include "FrameworkLib/cache/ImageLoader.h"
#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/render/PixelRecycler.h"

/// Whether a set holds anything but its own names and flags.
bool NeedsRendering(const MediaParams& params);

/// The work behind a request: load, render, convert. Thread-safe once it is set up.
class JobRunner {
public:
    JobRunner(ImageStore& store, bool highDensity, std::function<void()> onOutOfMemory);

    /// Null when the job is cancelled or the file cannot be read, which marks its item corrupt. Any other failure
    /// gives a view the `FailurePlaceholder` and an export nothing. Throws nothing. An image for display is converted
    /// to the profile of the screen with the place `screenIndex` in `QGuiApplication::screens()`.
    std::shared_ptr<OVImageBuffer> Run(const MediaItemPtr& item, const MediaCacheJob& job, int screenIndex,
                                       const std::shared_ptr<ProgressAbortDelegate>& delegate);

    /// Converts a working image to the job's depth and profile.
    std::shared_ptr<OVImageBuffer> Convert(CachedImage working, const SourceFormat& source, const MediaCacheJob& job,
                                           int screenIndex, int partCount, OVResult* result = nullptr) const;

    /// Lets go of the source that the loader keeps for the next export.
    void DropKeptSources() { m_loader.DropKeptSources(); }

    /// `MediaCache::ReadExportSourceAhead`. Throws nothing.
    void ReadExportSourceAhead(const MediaItemPtr& item, const MediaCacheJob& job,
                               const std::shared_ptr<ProgressAbortDelegate>& delegate);

    /// The pruner that `ImageLoader` tells when the scaled images outgrow their budget.
    void SetPruneRequest(std::function<void()> request) { m_loader.SetPruneRequest(std::move(request)); }

    MediaCache::PresetLoader presetLoader;

    /// Told on a worker when a read finds that an item's file ends early, where it did not before.
    std::function<void(const MediaItemPtr& item)> onEndsEarly;

private:
    MediaParams ParamsFor(const MediaItem& item, const MediaCacheJob& job) const;
    /// Empty when the file cannot be read. Marks the item's load state either way.
    CachedImage Load(const LoadRequest& request, const IntRect& target, const IntRect& renderRect,
                     SourceFormat& format);
    std::shared_ptr<OVImageBuffer> Produce(const LoadRequest& request, int screenIndex);

    /// The memory of the previews' looks and screen images, null for other kinds: while a slider moves, each render
    /// is the size of the one before, whose memory is free again once its picture has been replaced on the screen.
    PixelRecycler* PreviewPixels(JobKind kind) const;

    ImageStore& m_store;
    ImageLoader m_loader;
    std::function<void()> m_onOutOfMemory;
    mutable PixelRecycler m_previewPixels;
};
