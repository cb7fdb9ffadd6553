#pragma once

#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/library/MediaItem.h"

#include <QHash>
#include <QTimer>

#include <functional>

class BrowserImageItem;
class MediaCache;
struct MediaCacheJob;

/// Fills the browser's cells from the media cache, once the view has come to rest. It works in rounds, each waiting for
/// the one before: the visible cells; final pictures for those that got a preliminary one; the cells a screen before
/// and after; and last, what the preview of a visible image will need.
class ThumbnailLoader : public QObject, public RequestClient {
    Q_OBJECT

public:
    using Cells = QList<BrowserImageItem*>;

    /// What the loader needs to know of the browser.
    struct Source {
        std::function<Cells()> visibleCells;
        std::function<Cells()> neighbourCells;
        /// The job that readies an image for the preview.
        std::function<MediaCacheJob(MediaItem&)> preparation;
    };

    /// The cache outlives the loader.
    ThumbnailLoader(Source source, MediaCache& cache);

    /// The view has moved or changed: start over when it has been still for a moment.
    void Restart();
    /// The same at once, unless the view is moving.
    void LoadNow();

    /// Asks for these cells' thumbnails, dirty or not, unless they are being made.
    void Refresh(const Cells& cells) { RequestThumbnails(cells, false, true); }

    /// Withdraws the cell's request.
    void Cancel(BrowserImageItem& cell);

    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override;

signals:
    void thumbnailShown(const MediaItemPtr& item);

private:
    struct Request {
        QSize area; ///< The cell's room for the thumbnail when it was asked for.
        bool final;
        bool forced = false; ///< Asked for wherever the cell is, and kept as the view moves.
        /// Tells this request's result from that of an earlier one for the same cell, cancelled when its picture
        /// was already on its way back.
        quint64 serial = 0;
    };

    void Populate();
    void CancelAllBut(const Cells& visible);
    void RequestThumbnails(const Cells& cells, bool final, bool force = false);
    void Prepare(const Cells& cells);

    Source m_source;
    MediaCache& m_cache;
    QTimer m_quietTimer;
    QHash<BrowserImageItem*, Request> m_inFlight; ///< The cell and the request's serial make its tag.
    quint64 m_lastSerial = 0;
};
