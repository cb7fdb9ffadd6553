#pragma once

#include "UILib/crop/geometry/CropFrame.h"

#include <vector>

/// The offsets q for which the dot product of `normal` and q is at most `limit`.
struct HalfPlane {
    QPointF normal; ///< Of unit length.
    double limit = 0;
};

/// The frame with the sides named by `sides` (see `SidesOf`) moved outward by `growth`; the others stay.
CropFrame GrownBy(const CropFrame& frame, QPoint sides, QPointF growth);

/// The values of `growth` that keep the frame in the image and the sides that move at least `smallestSide` long. A
/// moving side that is shorter has to grow to that length, or as far as the image lets it; a frame that lies partly
/// outside the image may stay where it is.
std::vector<HalfPlane> GrowthLimits(const CropFrame& frame, QPoint sides, double smallestSide, QSize image);

/// The point nearest to `offset` that lies in all the half-planes, which must have a point in common; the origin when
/// they have none.
QPointF ClampToHalfPlanes(QPointF offset, const std::vector<HalfPlane>& planes);
