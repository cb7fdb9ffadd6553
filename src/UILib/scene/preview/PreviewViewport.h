#pragma once

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "UILib/scene/preview/PreviewGeometry.h"

/// How an image is being looked at, and the renders that this calls for: never more pixels than the screen shows or
/// the image has.
struct PreviewViewport {
    QSize image;
    PreviewGeometry geometry;
    QRect area;
    double pixelRatio = 1;
    bool wholeImageOnly = false;

    /// Whether only a part of the image is in view.
    bool IsRegion() const { return !wholeImageOnly && !geometry.FitsInside(image, area); }

    /// The whole image as displayed; or fitted to the area, when it is zoomed.
    MediaCacheJob WholeImageJob() const;

    /// The visible part; the job's region is empty when there is none.
    MediaCacheJob RegionJob() const;

    /// The part of the image, in its pixels, that the result of a region job covers.
    QRectF CoveredBy(const MediaCacheJob& regionJob) const;
};
