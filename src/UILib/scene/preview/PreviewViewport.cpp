#include "UILib/scene/preview/PreviewViewport.h"

#include <algorithm>

namespace {

/// Whole logical pixels, then as many device pixels.
QSize InDevicePixels(QSizeF logical, double pixelRatio)
{
    return {int(int(logical.width()) * pixelRatio), int(int(logical.height()) * pixelRatio)};
}

} // namespace

MediaCacheJob PreviewViewport::WholeImageJob() const
{
    if (!IsRegion() && geometry.scale <= 1 / pixelRatio) {
        const QSizeF shown = (QSizeF(image) * geometry.scale).boundedTo(image);
        return {.kind = JobKind::Preview, .size = InDevicePixels(shown, pixelRatio).expandedTo({1, 1}), .render = true};
    }
    // Behind a part in view, or enlarged: the whole image as it would be fitted, but no larger than it is.
    const FittedRect fitted = ScaleRectToFit({0, 0, image.width(), image.height()}, area.size(), true);
    const QSize size = fitted.scale <= 1 / pixelRatio
                           ? InDevicePixels(QSizeF(fitted.rect.Width(), fitted.rect.Height()), pixelRatio)
                           : image;
    return {.kind = JobKind::FitPreview, .size = size.expandedTo({1, 1}), .render = true};
}

MediaCacheJob PreviewViewport::RegionJob() const
{
    const double scale = std::min(geometry.scale * pixelRatio, 1.0);
    const QRect whole({}, (image * scale).expandedTo({1, 1}));
    const QRectF visible = geometry.VisiblePart(image, area);
    const QRect region = QRectF(visible.topLeft() * scale, visible.size() * scale).toAlignedRect() & whole;
    return {.kind = JobKind::Preview,
            .fit = false,
            .size = region.size(),
            .region = {region.x(), region.y(), region.x() + region.width(), region.y() + region.height()},
            .renderRect = {0, 0, whole.width(), whole.height()},
            .render = true};
}

QRectF PreviewViewport::CoveredBy(const MediaCacheJob& regionJob) const
{
    const double xScale = double(image.width()) / regionJob.renderRect.Width();
    const double yScale = double(image.height()) / regionJob.renderRect.Height();
    const IntRect& region = regionJob.region;
    return {region.left * xScale, region.top * yScale, region.Width() * xScale, region.Height() * yScale};
}
