#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/DirectionVote.h"
#include "raw/demosaic/SmoothLuminanceEdges.h"

// In the formulas `g` is green, `own` the colour of the centre site and `d` the colour being filled in.
// The two passes are flattened, so that the steps of the reflected windows become constants.

namespace {

constexpr int kBorder = 2;
constexpr int kBlockMargin = 6;

DirectionalEstimate GreenAlongRow(ChannelWindow g, ChannelWindow own)
{
    return {g.Difference({0, -1}, {0, 1}) + g.Difference({-1, 2}, {-1, -2}) + g.Difference({1, 2}, {1, -2}),
            (g(-1, -2) + g(-1, 2) + g(1, -2) + g(1, 2) + 4 * g(0, -1) + 4 * g(0, 1)) / 6 + own(0, 0) -
                ((own(0, -2) + own(0, 2)) >> 1)};
}

DirectionalEstimate GreenAlongDiagonal(ChannelWindow g, ChannelWindow own)
{
    return {g.Difference({1, 2}, {-2, -1}) + g.Difference({2, 1}, {-1, -2}) + own.Difference({2, 2}, {-2, -2}),
            own(0, 0) + (g(-1, -2) + g(-2, -1) + g(1, 2) + g(2, 1) + g.AxialSum()) / 4 -
                ((own(-2, -2) + own(2, 2)) >> 1)};
}

int GreenByVote(const DemosaicContext& context, ChannelWindow g, ChannelWindow own)
{
    return VoteOnDirections(context, {GreenAlongRow(g, own), GreenAlongRow(g.Transposed(), own.Transposed()),
                                      GreenAlongDiagonal(g, own), GreenAlongDiagonal(g.Mirrored(), own.Mirrored())});
}

/// The green that gives a site the mean luminance of its four neighbours, plus a third of its own colour's detail.
int GreenByLuminance(const MosaicTile& tile, int y, int x, int colour)
{
    const ChannelWindow g = tile.Window(Cfa::Green, y, x);
    const ChannelWindow own = tile.Window(colour, y, x);
    const ChannelWindow other = tile.Window(Cfa::Opposite(colour), y, x);
    const float ownWeight = colour == Cfa::Red ? 0.15F : 0.05F;
    const float otherWeight = colour == Cfa::Red ? 0.05F : 0.15F;

    // The luminance of each green neighbour, from its green, its red pair and its blue pair, in that order: the site's
    // own colour lies along the line to it, the other across. Summed as regrouped terms, the floats round otherwise and
    // move some results by a code or two.
    float neighbours = 0;
    for (const CfaSite n : {CfaSite{0, 1}, {0, -1}, {-1, 0}, {1, 0}}) {
        const int along = own(0, 0) + own(2 * n.y, 2 * n.x);
        const int across = other(n.y + n.x, n.x + n.y) + other(n.y - n.x, n.x - n.y);
        const auto [reds, blues] = colour == Cfa::Red ? std::pair(along, across) : std::pair(across, along);
        neighbours +=
            0.6F * static_cast<float>(g(n)) + 0.15F * static_cast<float>(reds) + 0.05F * static_cast<float>(blues);
    }
    const int ownAround = 4 * own(0, 0) + own.AxialSum(2);
    const float centre = 2 * ownWeight * own(0, 0) + 2 * otherWeight * ((other.DiagonalSum() >> 2) + 1);
    const float detail = own(0, 0) - ownAround * 0.125F;
    return TruncateToRaw((detail / 3 + 0.25F * neighbours - centre) / 0.6F + 0.5F);
}

[[gnu::flatten]] void InterpolateGreen(const DemosaicContext& context, const MosaicTile& tile)
{
    tile.ForEachRedBlueSite(kBorder, [&](int y, int x, int colour) {
        const ChannelWindow g = tile.Window(Cfa::Green, y, x);
        const int value = context.smoothing ? GreenByVote(context, g, tile.Window(colour, y, x))
                                            : GreenByLuminance(tile, y, x, colour);
        const auto [low, high] = std::minmax({g(0, -1), g(0, 1), g(-1, 0), g(1, 0)});
        g.Set(std::clamp(value, low, high));
    });
}

/// How far the green right of the anchor stands out from the greens diagonal to it.
int GreenDetailBeside(ChannelWindow g)
{
    return g(0, 1) - ((g(-1, 0) + g(-1, 2) + g(1, 0) + g(1, 2)) >> 2);
}

/// The colour at (0, 1), between two of its sites.
int ColourBesideByVote(const DemosaicContext& context, ChannelWindow g, ChannelWindow d)
{
    const auto diagonal = [](ChannelWindow g, ChannelWindow d) -> DirectionalEstimate {
        return {d.Difference({0, 2}, {-2, 0}) + d.Difference({2, 2}, {0, 0}) + g.Difference({1, 2}, {-1, 0}),
                g(0, 1) + ((d(-2, 0) + d(2, 2) + d(0, 0) + d(0, 2)) >> 1) - ((g(-1, 0) + g(1, 2)) >> 1)};
    };
    const int detail = GreenDetailBeside(g);
    const DirectionalEstimate along{d.Difference({0, 2}, {0, 0}) +
                                        ((d.Difference({-2, 2}, {-2, 0}) + d.Difference({2, 2}, {2, 0})) >> 1) +
                                        ((g.Difference({-1, 2}, {-1, 0}) + g.Difference({1, 0}, {1, 2})) >> 1),
                                    d(0, 0) + d(0, 2) + detail};
    const DirectionalEstimate across{d.Difference({-2, 2}, {2, 2}) + g.Difference({-2, 1}, {2, 1}) +
                                         d.Difference({-2, 0}, {2, 0}),
                                     ((d(-2, 0) + d(-2, 2) + d(2, 0) + d(2, 2)) >> 1) + detail};
    return VoteOnDirections(context, {along, across, diagonal(g, d), diagonal(g.UpsideDown(), d.UpsideDown())});
}

/// The colour at (1, 1), amid four of its sites.
int ColourAmidByVote(const DemosaicContext& context, ChannelWindow g, ChannelWindow d)
{
    const auto alongRow = [](ChannelWindow g, ChannelWindow d) -> DirectionalEstimate {
        const int rows = d(0, -2) + d(0, 4) + d(2, -2) + d(2, 4) + d(0, 0) + d(0, 2) + d(2, 0) + d(2, 2);
        return {d.Difference({0, 2}, {0, 0}) + g.Difference({1, 0}, {1, 2}) + d.Difference({2, 2}, {2, 0}),
                g(1, 1) + (rows >> 2) - ((g(1, 0) + g(1, 2)) >> 1)};
    };
    const DirectionalEstimate falling{d.Difference({2, 2}, {0, 0}) +
                                          ((d.Difference({4, 2}, {0, -2}) + d.Difference({2, 4}, {-2, 0})) >> 1) +
                                          ((g.Difference({1, 2}, {0, 1}) + g.Difference({2, 1}, {1, 0})) >> 1),
                                      d(0, 0) + g(1, 1) + d(2, 2) - ((g(0, 0) + g(2, 2)) >> 1)};
    const DirectionalEstimate rising{d.Difference({2, 0}, {0, 2}) +
                                         ((d.Difference({2, -2}, {-2, 2}) + d.Difference({4, 0}, {0, 4})) >> 1) +
                                         ((g.Difference({1, 0}, {0, 1}) + g.Difference({2, 1}, {1, 2})) >> 1),
                                     g(1, 1) + d(0, 2) + d(2, 0) - ((g(0, 2) + g(2, 0)) >> 1)};
    return VoteOnDirections(context, {alongRow(g, d), alongRow(g.Transposed(), d.Transposed()), falling, rising});
}

int ColourBesideByDetail(ChannelWindow g, ChannelWindow d, float gain)
{
    return static_cast<int>(GreenDetailBeside(g) * gain + ((d(0, 0) + d(0, 2)) >> 1) + 0.5F);
}

int ColourAmidByDetail(ChannelWindow g, ChannelWindow d, float gain)
{
    const auto corners = [](ChannelWindow c) { return (c(0, 0) + c(0, 2) + c(2, 0) + c(2, 2)) >> 2; };
    return static_cast<int>((g(1, 1) - corners(g)) * gain + corners(d) + 0.5F);
}

/// Each site of `colour` anchors the three other pixels of its 2x2 cell.
[[gnu::flatten]] void InterpolateRedOrBlue(const DemosaicContext& context, const MosaicTile& tile, int colour)
{
    constexpr int kReach = 4;
    const IntRect& rect = tile.Rect();
    const float gain = colour == Cfa::Red ? 0.39F : 0.65F;
    const CfaSite first = tile.SiteInCell(colour, rect.top + kBorder, rect.left + kBorder);
    const auto beside = [&](ChannelWindow g, ChannelWindow d) {
        return context.smoothing ? ColourBesideByVote(context, g, d) : ColourBesideByDetail(g, d, gain);
    };

    for (int y = first.y; y < rect.bottom - kReach; y += 2) {
        for (int x = first.x; x < rect.right - kReach; x += 2) {
            const ChannelWindow g = tile.Window(Cfa::Green, y, x);
            const ChannelWindow d = tile.Window(colour, y, x);
            const auto [low, high] = std::minmax({d(0, 0), d(0, 2), d(2, 0), d(2, 2)});
            const int amid = context.smoothing ? ColourAmidByVote(context, g, d) : ColourAmidByDetail(g, d, gain);
            d.Set(0, 1, std::clamp(beside(g, d), low, high));
            d.Set(1, 0, std::clamp(beside(g.Transposed(), d.Transposed()), low, high));
            d.Set(1, 1, std::clamp(amid, low, high));
        }
    }
}

} // namespace

void DemosaicGradientVote(const DemosaicContext& context, const MosaicTile& tile)
{
    tile.ProcessInBlocks(kBlockMargin, [&](const MosaicTile& block) {
        InterpolateGreen(context, block);
        InterpolateRedOrBlue(context, block, Cfa::Red);
        InterpolateRedOrBlue(context, block, Cfa::Blue);
        if (!context.smoothing)
            SmoothLuminanceEdges(block);
    });
}
