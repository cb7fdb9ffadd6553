/*
 * Brings developed pixels into their final position, shape and depth. A placement first cuts to
 * the kept part, then moves it to the origin, mirrors it and finally turns it; the same order
 * serves for pixels and for bare rectangles, so that a tile lands where its rectangle was
 * announced. The remaining functions are independent steps that each return a new buffer:
 * resampling a diagonal sensor grid, doubling rows and narrowing samples to 8 bits.
 */
#include "raw/develop/OutputGeometry.h"

#include "FrameworkLib/render/Orientation.h"

#include <cstring>
#include <numbers>

namespace {

// Only the turns without mirroring have a code here, since mirroring is done on the pixels
// beforehand.
int ExifCodeOf(RawOrientation orientation)
{
    switch (orientation) {
    case RawOrientation::HalfTurn:
        return 3;
    case RawOrientation::Clockwise:
        return 6;
    case RawOrientation::CounterClockwise:
        return 8;
    case RawOrientation::Upright:
        break;
    }
    return 1;
}

/// `stored`, a part of `frame`, with left and right exchanged within the frame.
OVImageBuffer MirroredInFrame(const OVImageBuffer& stored, const IntRect& frame)
{
    // The rectangle is reflected within the frame, not within itself: in a frame from 0 to 100,
    // columns 10 to 30 land at 70 to 90. This lets a single tile be mirrored without the rest of
    // the picture.
    const IntRect& r = stored.rect;
    OVImageBuffer mirrored(stored.organization,
                           {frame.left + frame.right - r.right, r.top, frame.left + frame.right - r.left, r.bottom},
                           stored.bytesPerChannel);
    mirrored.maxValue = stored.maxValue;
    const int pixelBytes = stored.bytesPerPixel;
    for (int y = r.top; y < r.bottom; ++y) {
        // Reads backwards from the last pixel of the row while writing forwards. Whole pixels are
        // copied, so the order of their channels stays.
        const unsigned char* from = stored.At<unsigned char>(r.right - 1, y);
        unsigned char* to = mirrored.At<unsigned char>(mirrored.rect.left, y);
        for (int x = 0; x < r.Width(); ++x)
            std::memcpy(to + x * pixelBytes, from - x * pixelBytes, pixelBytes);
    }
    return mirrored;
}

} // namespace

// `output` must use the coordinates of OutputRect. Pixels of it that `source` does not cover are
// left untouched, so tiles can be placed one after another.
void OutputPlacement::CopyWithRawFlip(const OVImageBuffer& source, OVImageBuffer& output) const
{
    OVImageBuffer stored(source, kept);
    if (stored.rect.IsEmpty())
        return;
    // From here on coordinates count from the kept part's corner: with `kept` starting at column
    // 100, a tile at 100 to 200 becomes 0 to 100. Mirroring and turning both need the whole frame,
    // not just the tile.
    stored.rect.Offset(-kept.UpperLeft());
    const IntRect frame = kept.OffsetToOrigin();
    if (mirrored)
        stored = MirroredInFrame(stored, frame);
    stored.organization.orientation = ExifCodeOf(orientation);

    // This view shares the pixels of `output`, so the copy into it fills the output itself.
    OVImageBuffer upright(output, OrientRect(stored.organization.orientation, frame, stored.rect));
    CopyWithOrientation(stored, frame, upright);
}

// Repeats the steps of CopyWithRawFlip on the rectangle alone; a change to one has to be made in
// the other.
IntRect OutputPlacement::PlacedRect(const IntRect& part) const
{
    IntRect stored = part.Intersection(kept);
    stored.Offset(-kept.UpperLeft());
    const IntRect frame = kept.OffsetToOrigin();
    if (mirrored)
        stored = {frame.left + frame.right - stored.right, stored.top, frame.left + frame.right - stored.left,
                  stored.bottom};
    return OrientRect(ExifCodeOf(orientation), frame, stored);
}

OVImageBuffer OutputPlacement::Place(const OVImageBuffer& source) const
{
    // The result shares the source's pixels here, so writing to one changes the other.
    if (orientation == RawOrientation::Upright && !mirrored && kept == source.rect) {
        OVImageBuffer same = source;
        same.rect = kept.OffsetToOrigin();
        return same;
    }
    OVImageBuffer output(source.organization, OutputRect(), source.bytesPerChannel);
    output.maxValue = source.maxValue;
    // Clearing is needed only where the kept part reaches beyond the source; otherwise the copy
    // overwrites every pixel.
    if (!kept.EnclosedBy(source.rect))
        output.Clear();
    CopyWithRawFlip(source, output);
    return output;
}

// Goes backwards from each output pixel to its place in the grid. Output (0, 0) reads column 0 of
// row `fujiWidth`, and (10, 0) reads about 7.07 columns further right and 7.07 rows higher.
OVImageBuffer FujiUnrotate(const OVImageBuffer& grid, int fujiWidth, Vector2<int> size)
{
    constexpr float kDiagonalStep = std::numbers::sqrt2_v<float> / 2;
    const bool narrow = grid.bytesPerChannel == 1;
    OVImageBuffer upright(grid.organization, IntRect({0, 0}, size), grid.bytesPerChannel);
    upright.maxValue = grid.maxValue;
    upright.Clear();
    // Interpolation also reads the next column and row, so the last ones cannot be a starting
    // point.
    const IntRect usable(grid.rect.UpperLeft(), grid.rect.LowerRight() - Vector2<int>(1, 1));
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const Vector2<float> position(static_cast<float>(y + x) * kDiagonalStep,
                                          static_cast<float>(y - x) * kDiagonalStep + static_cast<float>(fujiWidth));
            if (!usable.InsideForInterpolation(position))
                continue;
            if (!narrow) {
                SampleRawBilinearly(grid, position, upright.At<std::uint16_t>(x, y));
                continue;
            }
            // 8 bits are rounded, not cut.
            const int column = static_cast<int>(position.x);
            const int row = static_cast<int>(position.y);
            const float across = position.x - static_cast<float>(column);
            const float down = position.y - static_cast<float>(row);
            const std::uint8_t* upper = grid.At<std::uint8_t>(column, row);
            const std::uint8_t* lower = grid.At<std::uint8_t>(column, row + 1);
            const int next = grid.pixelStep;
            std::uint8_t* out = upright.At<std::uint8_t>(x, y);
            for (int c = 0; c < kRgbChannels; ++c) {
                const float value =
                    (static_cast<float>(lower[c]) * (1 - across) + static_cast<float>(lower[c + next]) * across) *
                        down +
                    (static_cast<float>(upper[c]) * (1 - across) + static_cast<float>(upper[c + next]) * across) *
                        (1 - down);
                // Adding a half before the cut turns 127.6 into 128; a full 255 becomes 255.5,
                // which the limit holds at 255.
                out[c] = static_cast<std::uint8_t>(std::min(std::max(0.0F, value + 0.5F), 255.0F));
            }
        }
    }
    return upright;
}

OVImageBuffer DoubleRows(const OVImageBuffer& image)
{
    OVImageBuffer doubled(image.organization, IntRect(0, 0, image.Width(), 2 * image.Height()), image.bytesPerChannel);
    doubled.maxValue = image.maxValue;
    const std::size_t rowBytes = std::size_t(image.Width()) * image.bytesPerPixel;
    // Output rows 0 and 1 come from the first input row, 2 and 3 from the second. The result
    // starts at the origin wherever the input lay.
    for (int y = 0; y < doubled.Height(); ++y)
        std::memcpy(doubled.At<unsigned char>(0, y), image.At<unsigned char>(image.rect.left, image.rect.top + y / 2),
                    rowBytes);
    return doubled;
}

// The low byte is dropped without rounding: 65535 gives 255, and 255 gives 0. The input must hold
// 16-bit samples.
OVImageBuffer Copy16To8Bit(const OVImageBuffer& image)
{
    OVImageBuffer narrow(image.organization, image.rect, 1);
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        std::ranges::transform(image.Row<std::uint16_t>(y), narrow.Row<std::uint8_t>(y).begin(),
                               [](std::uint16_t sample) { return static_cast<std::uint8_t>(sample >> 8); });
    }
    return narrow;
}
