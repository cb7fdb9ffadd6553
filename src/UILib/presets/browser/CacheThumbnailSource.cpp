/*
 * Turns thumbnail requests into jobs for the media cache and passes the finished buffers on as
 * images. The preset key doubles as the request's tag, so an answer finds its preset without any
 * table kept here.
 */
#include "UILib/presets/browser/CacheThumbnailSource.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/imageio/ImageBufferToQImage.h"

namespace {

MediaCacheJob MakeJob(const QString& key, QSize size)
{
    const IntRect whole(0, 0, size.width(), size.height());
    MediaCacheJob job{.kind = JobKind::PresetThumbnail, .size = size, .region = whole};
    // The plain image sets no render fields; a key asks for a full-quality render of the whole
    // size.
    if (key.isEmpty()) {
        job.maxOutputValue = 255;
    } else {
        job.fit = false;
        job.renderRect = whole;
        job.render = true;
        job.presetKey = key;
        job.fullQuality = true;
    }
    return job;
}

QImage ToQImage(const std::shared_ptr<OVImageBuffer>& buffer)
{
    return buffer ? ImageBufferToQImage(*buffer) : QImage();
}

} // namespace

CacheThumbnailSource::CacheThumbnailSource(MediaCache& cache, MediaItemPtr image)
    : m_cache(cache), m_image(std::move(image))
{
    ConnectToServer(&m_cache);
}

QImage CacheThumbnailSource::ClosestAtHand(QSize size)
{
    return ToQImage(m_cache.GetClosestCachedImage(m_image, MakeJob({}, size)));
}

void CacheThumbnailSource::Request(const QString& key, QSize size)
{
    // The tag holds no size, so a late answer to an earlier request could not be told from the new
    // one.
    Cancel(key);
    m_cache.AddRequest(m_image, MakeJob(key, size), this, key);
}

void CacheThumbnailSource::Cancel(const QString& key)
{
    m_cache.CancelRequest(this, key);
}

void CacheThumbnailSource::OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag)
{
    emit done(tag.toString(), ToQImage(image));
}
