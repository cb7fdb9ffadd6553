#include "raw/demosaic/BayerMethods.h"

#include <limits>

// The choices below follow the picture's noise, which no branch predictor can: every alternative is computed and one
// is selected.

namespace {

constexpr int kBorder = 2;

constexpr int Select(bool condition, int ifTrue, int ifFalse)
{
    return ifFalse ^ ((ifTrue ^ ifFalse) & -static_cast<int>(condition));
}

/// Green at a red or blue site, extrapolated from the side along which the picture changes least.
int GreenFromCalmestSide(ChannelWindow g, ChannelWindow own)
{
    int smallest = std::numeric_limits<int>::max();
    int best = 0;
    const auto consider = [&](int dy, int dx) {
        const int step = own(0, 0) - own(2 * dy, 2 * dx);
        const int gradient = 2 * std::abs(step) + g.Difference({dy, dx}, {-dy, -dx});
        best = Select(gradient < smallest, g(-dy, -dx) + 3 * g(dy, dx) + step, best);
        smallest = std::min(smallest, gradient);
    };
    consider(-1, 0);
    consider(1, 0);
    consider(0, 1);
    consider(0, -1);
    return best / 4;
}

/// The colour between two of its samples, placed between them as `green` lies between the greens at those samples.
int FollowGreen(int green, int greenA, int greenB, int colourA, int colourB)
{
    const bool between = (green > std::min(greenA, greenB)) & (green < std::max(greenA, greenB));
    // The product needs 33 bits; doubles hold it exactly and divide faster than 64-bit integers.
    const double product = static_cast<double>(Select(between, green - greenA, 0)) * (colourB - colourA);
    const int proportional = colourA + static_cast<int>(product / Select(between, greenB - greenA, 1));
    return Select(between, proportional, ((colourA + colourB) >> 1) + (2 * green - greenA - greenB) / 4);
}

void FillAlong(ChannelWindow g, ChannelWindow colour, int dy, int dx)
{
    colour.Set(FollowGreen(g(0, 0), g(-dy, -dx), g(dy, dx), colour(-dy, -dx), colour(dy, dx)));
}

/// The change along the diagonal that runs down and `dx` to the right.
int DiagonalGradient(ChannelWindow g, ChannelWindow own, ChannelWindow other, int dx)
{
    return g.Difference({0, 0}, {-1, -dx}) + g.Difference({1, dx}, {0, 0}) + own.Difference({0, 0}, {-2, -2 * dx}) +
           own.Difference({2, 2 * dx}, {0, 0}) + other.Difference({1, dx}, {-1, -dx});
}

void FillRedAndBlue(const MosaicTile& tile, int y)
{
    const int left = tile.Rect().left + kBorder;
    const int right = tile.Rect().right - kBorder;
    const int rowColour = tile.RowColour(y);
    const int columnColour = Cfa::Opposite(rowColour);

    for (int x = tile.FirstGreen(y, left); x < right; x += 2) {
        const ChannelWindow g = tile.Window(Cfa::Green, y, x);
        FillAlong(g, tile.Window(rowColour, y, x), 0, 1);
        FillAlong(g, tile.Window(columnColour, y, x), 1, 0);
    }
    for (int x = tile.FirstNonGreen(y, left); x < right; x += 2) {
        const ChannelWindow g = tile.Window(Cfa::Green, y, x);
        const ChannelWindow own = tile.Window(rowColour, y, x);
        const ChannelWindow other = tile.Window(columnColour, y, x);
        FillAlong(g, other, 1, Select(DiagonalGradient(g, own, other, 1) < DiagonalGradient(g, own, other, -1), 1, -1));
    }
}

} // namespace

void DemosaicTwoPass(const MosaicTile& tile)
{
    tile.ForEachRedBlueSite(kBorder, [&](int y, int x, int colour) {
        const ChannelWindow g = tile.Window(Cfa::Green, y, x);
        g.Set(GreenFromCalmestSide(g, tile.Window(colour, y, x)));
    });
    for (int y = tile.Rect().top + kBorder; y < tile.Rect().bottom - kBorder; ++y)
        FillRedAndBlue(tile, y);
}
