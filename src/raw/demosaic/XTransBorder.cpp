#include "raw/demosaic/XTransMethods.h"

namespace {

struct ColourSums {
    std::array<int, kRgbChannels> sums{};
    std::array<int, kRgbChannels> counts{};
};

ColourSums SumsAround(const MosaicTile& tile, int y, int x, int reach)
{
    const IntRect window = IntRect(x, y, x + 1, y + 1).Expanded(reach).Intersection(tile.Rect());
    ColourSums found;
    for (int row = window.top; row < window.bottom; ++row) {
        for (int column = window.left; column < window.right; ++column) {
            const int colour = tile.Colour(row, column);
            found.sums[colour] += tile.Pixel(row, column)[colour];
            ++found.counts[colour];
        }
    }
    return found;
}

/// Each colour but the pixel's own becomes the mean of that colour in the 3x3 window around it. A colour that the
/// window lacks, as it may in a corner where the nearest sites are all green, is taken from the 5x5 window instead of
/// being left as it was, which would stand out in the picture's corner.
void FillFromNeighbours(const MosaicTile& tile, int y, int x)
{
    const ColourSums near = SumsAround(tile, y, x, 1);
    const bool lacksAColour = std::ranges::min(near.counts) == 0;
    const ColourSums wider = lacksAColour ? SumsAround(tile, y, x, 2) : ColourSums{};
    for (int colour = 0; colour < kRgbChannels; ++colour) {
        const ColourSums& from = near.counts[colour] > 0 ? near : wider;
        if (from.counts[colour] > 0 && colour != tile.Colour(y, x))
            tile.Pixel(y, x)[colour] = static_cast<std::uint16_t>(from.sums[colour] / from.counts[colour]);
    }
}

} // namespace

void FillMosaicBorder(const MosaicTile& tile, int width)
{
    const IntRect& rect = tile.Rect();
    const IntRect inner = rect.Expanded(-std::min({width, rect.Width() / 2, rect.Height() / 2}));
    for (int y = rect.top; y < rect.bottom; ++y) {
        const bool crossesInner = y >= inner.top && y < inner.bottom;
        for (int x = rect.left; x < inner.left; ++x)
            FillFromNeighbours(tile, y, x);
        for (int x = crossesInner ? inner.right : inner.left; x < rect.right; ++x)
            FillFromNeighbours(tile, y, x);
    }
}
