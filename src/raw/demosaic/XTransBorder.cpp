#include "raw/demosaic/XTransMethods.h"

namespace {

void FillFromNeighbours(const MosaicTile& tile, int y, int x)
{
    const IntRect window = IntRect(x - 1, y - 1, x + 2, y + 2).Intersection(tile.Rect());
    std::array<int, kRgbChannels> sums{};
    std::array<int, kRgbChannels> counts{};
    for (int row = window.top; row < window.bottom; ++row) {
        for (int column = window.left; column < window.right; ++column) {
            const int colour = tile.Colour(row, column);
            sums[colour] += tile.Pixel(row, column)[colour];
            ++counts[colour];
        }
    }
    counts[tile.Colour(y, x)] = 0;
    for (int colour = 0; colour < kRgbChannels; ++colour) {
        if (counts[colour] > 0)
            tile.Pixel(y, x)[colour] = sums[colour] / counts[colour];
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
