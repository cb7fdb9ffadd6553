#pragma once

#include "raw/develop/RawGeometry.h"

/// A part of a developed picture, and how it is mirrored and turned on its way into an output buffer.
struct OutputPlacement {
    IntRect kept;
    RawOrientation orientation = RawOrientation::Upright;
    bool mirrored = false; ///< Left and right of the kept part are exchanged before the turn.

    IntRect OutputRect() const { return {{0, 0}, Turned(kept.Size(), orientation)}; }

    /// Whether the output holds the kept part as it is, only moved to the origin.
    bool IsShift() const { return orientation == RawOrientation::Upright && !mirrored; }

    /// Where `part`, in the kept part's coordinates, lies in the output.
    IntRect PlacedRect(const IntRect& part) const;

    /// Copies what `source` holds of the kept part to its place in `output`.
    void CopyWithRawFlip(const OVImageBuffer& source, OVImageBuffer& output) const;

    /// The whole output, black where `source` has nothing. When nothing is cut, mirrored or turned the pixels are
    /// shared.
    OVImageBuffer Place(const OVImageBuffer& source) const;
};

/// Resamples the diamond that a sensor rotated by 45 degrees leaves in `grid` into an upright picture of `size`.
/// `fujiWidth` is the row of the diamond's left corner. Pixels beyond the grid are black.
OVImageBuffer FujiUnrotate(const OVImageBuffer& grid, int fujiWidth, Vector2<int> size);

/// The picture with every row twice.
OVImageBuffer DoubleRows(const OVImageBuffer& image);

/// The high bytes of a 16-bit image.
OVImageBuffer Copy16To8Bit(const OVImageBuffer& image);
