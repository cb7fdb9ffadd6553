/*
 * Fills in a Bayer tile in place with plain averages of the nearest samples. The row pass must run
 * first: it leaves green and the row's own red or blue at every pixel, so the column pass finds
 * the colour that a row lacks throughout the rows above and below it.
 */
#include "raw/demosaic/BayerMethods.h"

namespace {

/// Gives every pixel the colour of its left and right neighbours.
void InterpolateRowsLinear(const MosaicTile& tile)
{
    const IntRect& rect = tile.Rect();
    if (rect.Width() < 2)
        return;

    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int first = rect.left + 1; first <= rect.left + 2; ++first) {
            const int colour = tile.Colour(y, first - 1);
            for (int x = first; x < rect.right - 1; x += 2) {
                const ChannelWindow channel = tile.Window(colour, y, x);
                channel.Set((channel(0, -1) + channel(0, 1)) >> 1);
            }
        }
        // The outer columns have one neighbour in the row and copy its sample, so a single column
        // would have no source.
        for (const auto& [edge, inner] : {std::pair{rect.left, rect.left + 1}, {rect.right - 1, rect.right - 2}})
            tile.Pixel(y, edge)[tile.Colour(y, inner)] = tile.Sample(y, inner);
    }
}

/// Gives every row the colour that it lacks, and lets the column improve the greens of the row pass.
void InterpolateColumnsLinear(const MosaicTile& tile)
{
    const IntRect& rect = tile.Rect();
    if (rect.Height() < 2)
        return;

    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        const int missing = tile.RowColour(y - 1);
        for (int x = rect.left; x < rect.right; ++x) {
            const ChannelWindow channel = tile.Window(missing, y, x);
            channel.Set((channel(-1, 0) + channel(1, 0)) >> 1);
        }
        for (int x = tile.FirstNonGreen(y, rect.left); x < rect.right; x += 2) {
            const ChannelWindow green = tile.Window(Cfa::Green, y, x);
            // The centre holds the row pass's mean and the other two are samples: 100 and 110
            // beside, 120 and 130 above and below give (2 * 105 + 250) >> 2 = 115.
            green.Set((2 * green(0, 0) + green(-1, 0) + green(1, 0)) >> 2);
        }
    }
    for (const auto& [edge, inner] : {std::pair{rect.top, rect.top + 1}, {rect.bottom - 1, rect.bottom - 2}}) {
        const int missing = tile.RowColour(inner);
        for (int x = rect.left; x < rect.right; ++x)
            tile.Pixel(edge, x)[missing] = tile.Pixel(inner, x)[missing];
    }
}

} // namespace

void DemosaicBilinear(const MosaicTile& tile)
{
    InterpolateRowsLinear(tile);
    InterpolateColumnsLinear(tile);
}
