#pragma once

#include "FrameworkLib/cache/ImageStore.h"
#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/library/MediaItem.h"
#include "ovlib/system/Progress.h"

#include <condition_variable>
#include <deque>
#include <set>

/// What the file's own pixels were like, which an export may want to keep.
struct SourceFormat {
    PixelOrganization organization;
    int maxValue = -1;
};

/// One job's wish for the unrendered pixels of an item.
struct LoadRequest {
    MediaItemPtr item;
    ImageStore::Ticket ticket; ///< Taken before the parameters were.
    MediaParams params;
    QSize shownSize;
    MediaCacheJob job;
    std::shared_ptr<ProgressAbortDelegate> delegate;
};

/// Gets working images (upright, cropped, 16-bit) out of the store or the files, and fills the store. Thread-safe.
/// A failure throws what OVResult::ThrowIfNotSucceeded does.
class ImageLoader {
public:
    /// On a high-density screen, larger sources are kept.
    ImageLoader(ImageStore& store, bool highDensity);

    /// The part `target` of the picture scaled to `renderRect`. An export also learns the source's format.
    CachedImage LoadImage(const LoadRequest& request, const IntRect& target, const IntRect& renderRect,
                          SourceFormat& format);

    /// The stand-in for a file that no reader takes: a blank image of `target`, kept like any other.
    CachedImage LoadBlank(const LoadRequest& request, const IntRect& target);

    void PreloadSource(const LoadRequest& request);

    /// Reads an export's source as its render will, and keeps it for that render in place of one read so before; the
    /// render of the item waits for it rather than read the file a second time. Failures are left for the render.
    void ReadExportSourceAhead(const LoadRequest& request);

    /// Lets go of the sources kept for the next exports.
    void DropKeptSources();

    /// Called, on the storing thread, when the scaled images have outgrown their budget.
    void SetPruneRequest(std::function<void()> request) { m_pruneRequest = std::move(request); }

private:
    class ItemLoadLock;

    /// The last export's source, kept when the next export is of the same file.
    struct KeptSource {
        QString identity;
        CachedImage cached;
        SourceFormat format;
    };

    CachedImage LoadExportSource(const LoadRequest& request, SourceFormat& format);
    KeptSource ReadExportSource(const LoadRequest& request, const QString& identity) const;
    /// `storeAnyway` keeps the source even when the table of sources is full.
    CachedImage LoadSource(const LoadRequest& request, bool needFull, bool allowPreview, bool storeAnyway);
    CachedImage LoadThumbnailSource(const LoadRequest& request, const IntRect& renderRect);

    ImageStore& m_store;
    const QSize m_sourceSizeLimit;
    const QSize m_thumbnailSourceSize;

    std::mutex m_mutex;
    std::condition_variable m_loadEnded;
    std::set<uint> m_loading;
    std::optional<KeptSource> m_kept;
    /// Of other files, read while the export before them ran: the one whose render has been asked for but has not
    /// taken it yet, and the one after it.
    std::deque<KeptSource> m_ahead;
    static constexpr std::size_t kMostSourcesAhead = 2;
    std::function<void()> m_pruneRequest;
};
