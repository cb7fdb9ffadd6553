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

/// The values of `growth` that keep the frame in the image and its sides at least `smallestSide` long. A frame that
/// already breaks a limit may stay as it is, so no growth at all is always among them.
std::vector<HalfPlane> GrowthLimits(const CropFrame& frame, QPoint sides, double smallestSide, QSize image);

/// The point nearest to `offset` that lies in all the half-planes, which must admit the origin.
QPointF ClampToHalfPlanes(QPointF offset, const std::vector<HalfPlane>& planes);
