#pragma once

#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/library/MediaItem.h"
#include "UILib/presets/browser/IThumbnailSource.h"

class MediaCache;

/// The pictures of a library image, from the media cache, whose workers read each preset by its key.
class CacheThumbnailSource final : public IThumbnailSource, private RequestClient {
public:
    /// The cache outlives the source.
    CacheThumbnailSource(MediaCache& cache, MediaItemPtr image);

    QSize PixelSize() const override { return m_image->GetPixelSize(); }
    QImage ClosestAtHand(QSize size) override;
    void Request(const QString& key, QSize size) override;
    void Cancel(const QString& key) override;

private:
    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override;

    MediaCache& m_cache;
    MediaItemPtr m_image;
};
