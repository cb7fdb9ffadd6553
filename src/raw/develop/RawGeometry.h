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

/// The turn in LibRaw's code, which names the quarter turns the other way round, or in degrees. A mirrored code gives
/// the turn that follows the mirror.
RawOrientation OrientationFromFlip(int flip);

/// Whether LibRaw's code mirrors the picture. Every mirrored code is read as left and right exchanged on the sensor,
/// then its turn: 1 mirrors alone, 2 (top and bottom exchanged) mirrors and turns by half, 4 (rows and columns
/// exchanged) mirrors and turns counter-clockwise, 7 mirrors and turns clockwise.
bool IsMirroredFlip(int flip);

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
    bool mirrored = false;      ///< Left and right are exchanged before the turn.
    bool heightDoubled = false; ///< The photosites are not square: every row shows twice.
};

/// The size of the picture of a sensor rotated by 45 degrees, from the height of the grid that holds it.
Vector2<int> FujiUprightSize(int fujiWidth, int gridHeight);
