#include "raw/demosaic/XTransMethods.h"

namespace {

/// Returns whether the window held every colour.
bool FillFromWindow(const MosaicTile& tile, int y, int x, int reach)
{
    const IntRect window = IntRect(x, y, x + 1, y + 1).Expanded(reach).Intersection(tile.Rect());
    std::array<int, kRgbChannels> sums{};
    std::array<int, kRgbChannels> counts{};
    for (int row = window.top; row < window.bottom; ++row) {
        for (int column = window.left; column < window.right; ++column) {
            const int colour = tile.Colour(row, column);
            sums[colour] += tile.Pixel(row, column)[colour];
            ++counts[colour];
        }
    }
    for (int colour = 0; colour < kRgbChannels; ++colour) {
        if (counts[colour] > 0 && colour != tile.Colour(y, x))
            tile.Pixel(y, x)[colour] = sums[colour] / counts[colour];
    }
    return std::ranges::min(counts) > 0;
}

void FillFromNeighbours(const MosaicTile& tile, int y, int x)
{
    // In a corner the nearest pixels may all be green.
    if (!FillFromWindow(tile, y, x, 1))
        FillFromWindow(tile, y, x, 2);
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
