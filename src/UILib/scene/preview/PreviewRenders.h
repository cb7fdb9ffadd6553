#pragma once

#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/preview/PreviewViewport.h"

#include <QElapsedTimer>
#include <QPixmap>

#include <functional>

class MediaCache;

/// The pictures of one previewed image, and the requests that keep them current.
///
/// When only a part is in view, that part is rendered first and the whole image behind it afterwards. A request always
/// cancels the one before it for the same picture, so an older result never replaces a newer one.
class PreviewRenders : public QObject, public RequestClient {
    Q_OBJECT

public:
    /// What a request of the cache is for.
    enum class Tag { Whole, Region, UnprocessedWhole, UnprocessedRegion };

    struct Pictures {
        QPixmap whole;
        QPixmap region; ///< Null unless the image is zoomed.
        QRectF regionRect;
    };

    /// `viewport` tells how the image is being looked at whenever it is asked.
    /// The cache outlives the renders.
    PreviewRenders(MediaCache& cache, MediaItemPtr item, const QPixmap& placeholder,
                   std::function<PreviewViewport()> viewport);

    const Pictures& Processed() const { return m_processed; }
    const Pictures& Unprocessed() const { return m_unprocessed; }
    bool HasAlpha() const { return m_hasAlpha; }
    void ReplaceWholePicture(const QPixmap& picture) { m_processed.whole = picture; }

    /// The parameters have changed. A young render is left to finish first, so that a dragged slider shows progress.
    void RequestRender();

    /// The viewport has changed: renders at once, unless what was last asked for still serves.
    void FollowViewport();

    /// Whether the unprocessed pictures are kept current too. Without `dropWhenUnwanted`, the pictures, and what is
    /// being made of them, are kept when they are no longer wanted.
    void SetOriginalsWanted(bool wanted, bool dropWhenUnwanted = true);
    /// While the unprocessed image is what shows, a new processed part in view also drops the unprocessed one, which
    /// is about to be asked for again.
    void SetShowingUnprocessed(bool showing) { m_showingUnprocessed = showing; }

    void Cancel();

    /// Also drops the pictures that would be misplaced on an image of another shape.
    void Reset();

    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override;

signals:
    /// A render that the user waits for has been asked for.
    void waiting();
    /// There is none any more.
    void idle();
    /// A processed picture has come, or failed to.
    void arrived();
    /// No newer one is pending behind it.
    void upToDate();
    void picturesChanged();

private:
    bool MustWaitFor(Tag tag);
    void Submit(Tag tag, const MediaCacheJob& job);
    void RequestWhole(const PreviewViewport& viewport);
    void RequestRegion(const PreviewViewport& viewport);
    void RequestOriginals();
    void TakeProcessed(Tag tag, const QPixmap& picture);

    MediaCache& m_cache;
    MediaItemPtr m_item;
    std::function<PreviewViewport()> m_viewport;
    Pictures m_processed;
    Pictures m_unprocessed;
    bool m_hasAlpha;
    bool m_originalsWanted = false;
    bool m_showingUnprocessed = false;
    bool m_renderPending = false;
    QElapsedTimer m_requestAge;

    // What was asked for last; none after a cancel.
    std::optional<MediaCacheJob> m_wholeJob;
    std::optional<MediaCacheJob> m_regionJob;
    QRectF m_requestedRegion;
    QRectF m_requestedUnprocessedRegion;
};
