#include "UILib/scene/preview/PreviewViewport.h"

#include <algorithm>

MediaCacheJob PreviewViewport::WholeImageJob() const
{
    const bool asDisplayed = !IsRegion() && geometry.scale <= 1 / pixelRatio;
    const double scale = asDisplayed
                             ? geometry.scale
                             : std::min(double(area.width()) / image.width(), double(area.height()) / image.height());
    return {.kind = asDisplayed ? JobKind::Preview : JobKind::FitPreview,
            .size = (image * std::min(scale * pixelRatio, 1.0)).expandedTo({1, 1}),
            .render = true};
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
