/*
 * Converts rectangles and pixels between the stored and the upright form of an image. The
 * rectangle functions work relative to the frame's upper left corner and differ only in which
 * edges they swap or mirror. The copy uses them to find the stored pixels behind the part of the
 * tile that the source covers. It then walks that part in upright order while signed byte steps
 * lead through the stored rows, so one loop serves the half turn and both quarter turns.
 */
#include "FrameworkLib/render/Orientation.h"

#include <cstring>

namespace {

constexpr int kHalfTurn = 3;
constexpr int kTurnRight = 6;
constexpr int kTurnLeft = 8;

/// Columns copied at a time, so that the source rows they come from stay in the cache.
constexpr int kColumnGroup = 64;

/// How a walk over the upright tile moves through the stored bytes.
struct SourceWalk {
    const unsigned char* start;
    std::ptrdiff_t perColumn;
    std::ptrdiff_t perRow;
};

SourceWalk WalkFor(const OVImageBuffer& source, const IntRect& area)
{
    const std::ptrdiff_t pixel = source.bytesPerPixel;
    const std::ptrdiff_t row = source.rowBytes;
    switch (source.organization.orientation) {
    case kTurnLeft:
        // The stored top right becomes the upright top left, so a step to the right goes one
        // stored row down and a step down goes one pixel to the left.
        return {source.At<unsigned char>(area.right - 1, area.top), row, -pixel};
    case kTurnRight:
        return {source.At<unsigned char>(area.left, area.bottom - 1), -row, pixel};
    case kHalfTurn:
        return {source.At<unsigned char>(area.right - 1, area.bottom - 1), -pixel, -row};
    default:
        return {source.At<unsigned char>(area.left, area.top), pixel, row};
    }
}

/// `pixelBytes` is an `int`, or a constant that lets the compiler turn the copy into plain moves.
void CopyPixels(const SourceWalk& walk, OVImageBuffer& tile, auto pixelBytes)
{
    const int width = tile.Width();
    for (int first = 0; first < width; first += kColumnGroup) {
        const int count = std::min(kColumnGroup, width - first);
        for (int row = 0; row < tile.Height(); ++row) {
            const unsigned char* from = walk.start + row * walk.perRow + first * walk.perColumn;
            unsigned char* to = tile.At<unsigned char>(tile.rect.left + first, tile.rect.top + row);
            for (int i = 0; i < count; ++i)
                std::memcpy(to + i * pixelBytes, from + i * walk.perColumn, pixelBytes);
        }
    }
}

bool IsQuarterTurn(int orientation)
{
    return orientation == kTurnRight || orientation == kTurnLeft;
}

} // namespace

IntRect OrientRect(int orientation, const IntRect& frame, const IntRect& rect)
{
    const int w = frame.Width();
    const int h = frame.Height();
    const IntRect r = rect.OffsetEx(-frame.UpperLeft());
    switch (orientation) {
    case kHalfTurn:
        return IntRect(w - r.right, h - r.bottom, w - r.left, h - r.top).OffsetEx(frame.UpperLeft());
    // In a 4 by 3 frame at the origin, the stored pixel (0, 0, 1, 1) gives (2, 0, 3, 1): the
    // stored top left ends up at the right of the upright top row.
    case kTurnRight:
        return IntRect(h - r.bottom, r.left, h - r.top, r.right).OffsetEx(frame.UpperLeft());
    case kTurnLeft:
        return IntRect(r.top, w - r.right, r.bottom, w - r.left).OffsetEx(frame.UpperLeft());
    default:
        return rect;
    }
}

IntRect UnorientRect(int orientation, const IntRect& frame, const IntRect& rect)
{
    // 6 + 8 minus the code swaps 6 and 8, while a half turn undoes itself. The way back starts
    // from the upright frame, whose width and height are swapped after a quarter turn.
    const int opposite = IsQuarterTurn(orientation) ? kTurnRight + kTurnLeft - orientation : orientation;
    return OrientRect(opposite, OrientRect(orientation, frame, frame), rect);
}

Vector2<double> OrientedScaleFactors(const IntRect& source, const IntRect& target, int orientation)
{
    const Vector2<double> size(target.Size());
    // A quarter turn lays the upright height along the stored width: 400 by 300 pixels scaled to
    // an upright 150 by 200 give 200 / 400 and 150 / 300, both 0.5.
    if (IsQuarterTurn(orientation))
        return {size.y / source.Width(), size.x / source.Height()};
    return {size.x / source.Width(), size.y / source.Height()};
}

void CopyWithOrientation(const OVImageBuffer& source, const IntRect& frame, OVImageBuffer& tile)
{
    const int orientation = source.organization.orientation;
    if (!IsQuarterTurn(orientation) && orientation != kHalfTurn) {
        tile.CopyFrom(tile.rect, source);
        return;
    }

    OVImageBuffer covered(tile, OrientRect(orientation, frame, source.rect));
    // One pixel size serves both reading and writing below, so where the sizes differ the tile is
    // left untouched.
    if (covered.rect.IsEmpty() || source.bytesPerPixel != tile.bytesPerPixel)
        return;

    const SourceWalk walk = WalkFor(source, UnorientRect(orientation, frame, covered.rect));
    if (source.bytesPerPixel == 6)
        CopyPixels(walk, covered, std::integral_constant<int, 6>());
    else if (source.bytesPerPixel == 3)
        CopyPixels(walk, covered, std::integral_constant<int, 3>());
    else
        CopyPixels(walk, covered, source.bytesPerPixel);
}
