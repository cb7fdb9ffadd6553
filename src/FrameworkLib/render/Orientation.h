#pragma once

// Between the stored and the upright ("display") form of an image. Orientations are Exif codes: 3 is a half turn,
// 6 and 8 are quarter turns, and every other code leaves the image as stored. `frame` is always the stored frame; the
// display frame has the same top left corner.

#include "ovlib/image/OVImageBuffer.h"

/// Where the stored rectangle `rect` lies in the display frame.
IntRect OrientRect(int orientation, const IntRect& frame, const IntRect& rect);

/// Where the display rectangle `rect` lies in the stored frame.
IntRect UnorientRect(int orientation, const IntRect& frame, const IntRect& rect);

/// The factors along the stored axes that scale the stored `source` to the upright `target`.
Vector2<double> OrientedScaleFactors(const IntRect& source, const IntRect& target, int orientation);

/// Fills the upright `tile` from `source`, whose organisation gives the orientation. Both have the same layout and
/// depth; pixels that the source lacks are left as they are.
void CopyWithOrientation(const OVImageBuffer& source, const IntRect& frame, OVImageBuffer& tile);
