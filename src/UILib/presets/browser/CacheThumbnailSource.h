#pragma once

#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/library/MediaItem.h"
#include "UILib/presets/browser/IThumbnailSource.h"

/// The pictures of a library image, from the media cache, whose workers read each preset by its key.
class CacheThumbnailSource final : public IThumbnailSource, private RequestClient {
public:
    explicit CacheThumbnailSource(MediaItemPtr image);

    QSize PixelSize() const override { return m_image->GetPixelSize(); }
    QImage ClosestAtHand(QSize size) override;
    void Request(const QString& key, QSize size) override;
    void Cancel(const QString& key) override;

private:
    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override;

    MediaItemPtr m_image;
};
