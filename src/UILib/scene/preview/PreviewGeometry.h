#pragma once

// The arithmetic of fitting, zooming and panning. `area` is the part of the scene that is free for the preview.

#include <QRect>

#include <limits>

/// Where an image lies in the scene.
struct PreviewGeometry {
    QPointF position;
    double scale = 1; ///< Logical pixels per image pixel.

    /// Centred with a margin, and never with more than one device pixel per image pixel.
    static PreviewGeometry Fit(QSize image, const QRect& area, double pixelRatio);

    /// With `imagePoint` lying on `scenePoint`.
    static PreviewGeometry Pinned(QPointF imagePoint, QPointF scenePoint, double scale);

    QPointF ToImage(QPointF scenePoint) const { return (scenePoint - position) / scale; }
    QRectF SceneRect(QSize image) const { return {position, QSizeF(image) * scale}; }

    /// The part of the image, in its pixels, that lies in `area`.
    QRectF VisiblePart(QSize image, const QRect& area) const;

    /// At another scale, with the same image point on `scenePoint`.
    PreviewGeometry ZoomedAbout(QPointF scenePoint, double newScale) const;

    /// Centred in a direction in which the image is smaller than `area`; otherwise moved so that no more than a
    /// twentieth of `area` is empty on either side.
    PreviewGeometry Bounded(QSize image, const QRect& area) const;

    /// `share` of the way, 0..1, to `end`.
    PreviewGeometry Towards(const PreviewGeometry& end, double share) const;

    /// Neither beyond the largest zoom nor shrunk to a speck. Coming from `fromScale`, an image that is a speck
    /// already, as a long and thin one may be when fitted, can still be enlarged.
    bool IsWithinLimits(QSize image, double fromScale = std::numeric_limits<double>::infinity()) const;

    bool FitsInside(QSize image, const QRect& area) const { return area.contains(SceneRect(image).toRect()); }
};
