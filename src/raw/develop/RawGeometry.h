#pragma once

#include "raw/develop/RawFile.h"

/// How the sensor's picture must be turned to stand upright.
enum class RawOrientation { Upright = 0, HalfTurn = 3, Clockwise = 5, CounterClockwise = 6 };

/// What is known from elsewhere about the shape of the upright picture.
enum class PortraitHint { Undecided, Landscape, Portrait };

constexpr bool IsQuarterTurn(RawOrientation orientation)
{
    return orientation == RawOrientation::Clockwise || orientation == RawOrientation::CounterClockwise;
}

/// From LibRaw's code, which names the quarter turns the other way round, or from degrees. Mirroring is ignored.
RawOrientation OrientationFromFlip(int flip);

/// `size` with its sides exchanged by a quarter turn.
constexpr Vector2<int> Turned(Vector2<int> size, RawOrientation orientation)
{
    return IsQuarterTurn(orientation) ? Vector2<int>(size.y, size.x) : size;
}

/// A length in pixels that stand for `factor` photosites each.
constexpr int Binned(int photosites, int factor)
{
    return (photosites + factor / 2) / factor;
}

constexpr Vector2<int> Binned(Vector2<int> size, int factor)
{
    return {Binned(size.x, factor), Binned(size.y, factor)};
}

/// The size and orientation of a file's picture.
struct RawGeometry {
    /// An Exif orientation (0 when unknown) goes before the file's own, and the hint before both.
    static RawGeometry Resolve(const RawFileInfo& info, PortraitHint hint, int exifOrientation);

    Vector2<int> DevelopedSize() const { return Turned(visibleSize, orientation); }

    Vector2<int> visibleSize; ///< Before the turn.
    RawOrientation orientation = RawOrientation::Upright;
    bool heightDoubled = false; ///< The photosites are not square: every row shows twice.
};

/// The size of the picture of a sensor rotated by 45 degrees, from the height of the grid that holds it.
Vector2<int> FujiUprightSize(int fujiWidth, int gridHeight);
