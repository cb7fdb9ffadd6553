#include "UILib/scene/preview/PreviewViewport.h"

#include <algorithm>
#include <cmath>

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
    // The area in image pixels, taken out to whole pixels with one to spare on the right and at the bottom.
    const QRectF mapped(geometry.ToImage(area.topLeft()), QSizeF(area.size()) / geometry.scale);
    const QRectF visible = QRectF(std::floor(mapped.x()), std::floor(mapped.y()), std::ceil(mapped.width() + 1),
                                  std::ceil(mapped.height() + 1)) &
                           QRectF({}, image);
    const QSize size = InDevicePixels(visible.size(), pixelRatio);
    MediaCacheJob job{.kind = JobKind::Preview, .fit = false, .size = size, .render = true};
    if (int(visible.width()) == 0 || int(visible.height()) == 0)
        return job;

    if (geometry.scale >= 1 / pixelRatio) {
        // Every image pixel covers a device pixel at least: the part at the image's own size.
        job.region = {int(visible.x()), int(visible.y()), int(visible.right()), int(visible.bottom())};
        job.renderRect = {0, 0, image.width(), image.height()};
        return job;
    }
    const double s = geometry.scale;
    const auto device = [this](double logical) { return int(int(logical) * pixelRatio); };
    job.region = {device(visible.x() * s), device(visible.y() * s), device(visible.right() * s),
                  device(visible.bottom() * s)};
    job.renderRect = {0, 0, device(s * image.width()), device(s * image.height())};
    return job;
}

QRectF PreviewViewport::CoveredBy(const MediaCacheJob& regionJob) const
{
    const double xScale = double(image.width()) / regionJob.renderRect.Width();
    const double yScale = double(image.height()) / regionJob.renderRect.Height();
    const IntRect& region = regionJob.region;
    return {region.left * xScale, region.top * yScale, region.Width() * xScale, region.Height() * yScale};
}
