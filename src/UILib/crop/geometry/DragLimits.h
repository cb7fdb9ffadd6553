#pragma once

#include "UILib/crop/geometry/CropHandle.h"
#include "ovlib/geometry/CropAndRotationParameters.h"

#include <QSize>

#include <array>
#include <span>

using CropPoint = Vector2<float>;

/// A crop laid on its image, as a drag takes hold of it: in image pixels with y pointing down, in single precision.
struct CropCorners {
    CropPoint topLeft, topRight, bottomLeft, bottomRight;
    float width = 0;  ///< The top side's length.
    float height = 0; ///< The left side's length.
    float angle = 0;  ///< In degrees.
    float cosine = 1;
    float sine = 0;
    QSize image;

    static CropCorners Of(const CropAndRotationParameters& crop, QSize image);

    /// Along the top side, to the right.
    CropPoint Across() const { return {cosine, -sine}; }
    /// Along the left side, down.
    CropPoint Down() const { return {sine, cosine}; }
    /// The corner the handle holds, or the middle of the side it holds.
    CropPoint PointOf(CropHandle handle) const;
};

/// How far a drag may take the offset q of the pointer: a box, or the half-planes on the left of up to five lines
/// (`Line2::DistanceFromLeftSideScreen` of q is 0 or more). For a move q is in the axes of the image, for a handle in
/// those of the crop, to the right and down.
struct DragLimits {
    float xmin = -100000;
    float ymin = -100000;
    float xmax = 100000;
    float ymax = 1000000;
    std::array<Line2<float>, 5> lines;
    bool halfPlanes = false;
    bool fifthLine = false;
    std::array<bool, 5> leastSize{}; ///< The lines that hold the crop at its least size.

    /// `smallest` is the least side in image pixels; `ratio` is the width over height that the drag keeps, or 0 for
    /// none.
    static DragLimits For(CropHandle handle, const CropCorners& crop, float smallest, float ratio);

    /// Into the box, or into the half-planes when they are in force.
    CropPoint Clamped(CropPoint q) const;
    CropPoint ClampedToBox(CropPoint q) const;
    CropPoint ClampedToHalfPlanes(CropPoint q) const;
};

/// The largest factor by which the crop can be scaled about `anchor` before one of the corners crosses a border of the
/// image; 1 when no border counts.
float LargestScaleInside(const CropCorners& crop, CropPoint anchor, std::span<const CropPoint> corners);
