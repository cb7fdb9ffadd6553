/*
 * Three ways of filling in an X-Trans mosaic from fixed neighbourhoods, which differ in how far
 * they let one channel correct another. ForEachSite classifies each site, reflects its channel
 * windows into a standard position and hands them to a visitor, so that one set of taps serves all
 * reflections. The linear method needs a single pass; the other two first complete green at the
 * red and blue sites and then let RefineXTransColours derive red and blue from its detail. All of
 * them write in place and leave the outer two pixels alone.
 */
#include "raw/demosaic/DirectionVote.h"
#include "raw/demosaic/SmoothLuminanceEdges.h"
#include "raw/demosaic/XTransMethods.h"

// The formulas are written for the top site of a red and blue pair and for the top-left green of a block. Every other
// class is a reflection of those.

namespace {

constexpr int kPeriod = CfaPattern::kXTransSize;

struct Tap {
    CfaSite offset;
    int weight;
};

template <std::size_t Count>
using Taps = std::array<Tap, Count>;

// These are the six greens around a pair, heavier the nearer they are. With the weights adding up
// to 29, greens of 100 at weight 6, 200 at weight 4 and 300 at weight 3 give 4300 / 29 = 148.
constexpr Taps<6> kGreenAtPair{{{{0, -1}, 6}, {{0, 1}, 6}, {{-1, 0}, 6}, {{1, -1}, 4}, {{1, 1}, 4}, {{2, 0}, 3}}};
constexpr Taps<3> kOppositeAtPair{{{{1, 0}, 3}, {{-1, -1}, 2}, {{-1, 1}, 2}}};
constexpr Taps<5> kOwnAroundPair{{{{-1, -2}, 1}, {{-2, 0}, 1}, {{-1, 2}, 1}, {{2, -1}, 1}, {{2, 1}, 1}}};

// For the colour that lies beside the green; transposed, they give the colour above or below it.
constexpr Taps<4> kColourAtBlock{{{{0, -1}, 4}, {{-1, 1}, 3}, {{2, 0}, 2}, {{1, 2}, 2}}};
constexpr Taps<4> kColourAtSolitary{{{{-2, 0}, 1}, {{2, 0}, 1}, {{0, -1}, 2}, {{0, 1}, 2}}};

// The taps are passed by reference as a template argument, so they must be constants with static
// storage.
template <const auto& taps>
int WeightedMean(ChannelWindow channel)
{
    int sum = 0;
    int weights = 0;
    for (const Tap& tap : taps) {
        sum += tap.weight * channel(tap.offset);
        weights += tap.weight;
    }
    return sum / weights;
}

/// How far the centre stands out from the plain mean of the taps.
template <const auto& taps>
int Detail(ChannelWindow channel)
{
    int sum = 0;
    for (const Tap& tap : taps)
        sum += channel(tap.offset);
    // The cast keeps the division signed, so a centre of 90 among taps averaging 100 yields -10.
    return channel(0, 0) - sum / static_cast<int>(taps.size());
}

/// The weighted mean plus the detail of another channel, held within the range of the samples.
template <const auto& taps>
int MeanWithDetail(ChannelWindow channel, int detail)
{
    int low = kRawMax;
    int high = 0;
    for (const Tap& tap : taps) {
        low = std::min(low, channel(tap.offset));
        high = std::max(high, channel(tap.offset));
    }
    // The mean already lies between the taps, so only the detail can push the value out. With taps
    // from 100 to 140, a mean of 118 and a detail of 50, the result is 140 and no overshoot
    // appears at an edge.
    return std::clamp(WeightedMean<taps>(channel) + detail, low, high);
}

/// The channels around a site, reflected so that the formulas apply.
struct Surroundings {
    XTransSiteClass siteClass;
    ChannelWindow green;
    ChannelWindow first;  ///< A pair site's own colour; the colour beside a green.
    ChannelWindow second; ///< The opposite of `first`.

    // Relies on the four pair classes coming first in XTransSiteClass, as FirstColourOffset does.
    bool IsPair() const { return siteClass <= XTransSiteClass::PairRight; }
    bool IsSolitary() const { return siteClass == XTransSiteClass::SolitaryGreen; }
};

ChannelWindow Reflected(ChannelWindow window, XTransSiteClass siteClass)
{
    using enum XTransSiteClass;
    switch (siteClass) {
    case PairBottom:
    case BlockBottomLeft:
        return window.UpsideDown();
    case PairLeft:
        return window.Transposed();
    case PairRight:
        // The order matters: the flip applies to the rows of the formula, which the transposition
        // lays along the picture's row. The tap (1, 0) thus lands on (0, -1), the partner to the
        // left.
        return window.Transposed().UpsideDown();
    case BlockTopRight:
        return window.Mirrored();
    case BlockBottomRight:
        return window.Mirrored().UpsideDown();
    default:
        return window;
    }
}

/// The column offset of the site whose colour is Surroundings::first.
int FirstColourOffset(XTransSiteClass siteClass)
{
    if (siteClass <= XTransSiteClass::PairRight)
        return 0;
    // The red or blue site beside a block lies to the left of its left greens and to the right of
    // its right ones. A solitary green has the same colour on both sides, so either would do.
    return siteClass <= XTransSiteClass::BlockBottomLeft ? -1 : 1;
}

template <typename Visit>
void ForEachSite(const MosaicTile& tile, Visit visit)
{
    const IntRect inner = tile.Rect().Expanded(-kXTransReach);
    // The pattern is shifted to start at the inner corner, so classes are indexed from there and
    // not from the tile's own corner.
    const XTransSiteClasses classes = ClassifyXTransSites(tile.Pattern().StartingAt(inner.top, inner.left));
    for (int y = inner.top; y < inner.bottom; ++y) {
        for (int phase = 0; phase < kPeriod; ++phase) {
            const XTransSiteClass siteClass = classes[(y - inner.top) % kPeriod][phase];
            // The colour is looked up once, as it repeats with the period along the row.
            const int colour = tile.Colour(y, inner.left + phase + FirstColourOffset(siteClass));
            for (int x = inner.left + phase; x < inner.right; x += kPeriod) {
                const auto window = [&](int channel) { return Reflected(tile.Window(channel, y, x), siteClass); };
                visit(Surroundings{siteClass, window(Cfa::Green), window(colour), window(Cfa::Opposite(colour))});
            }
        }
    }
}

template <const auto& taps>
void FillPlainly(ChannelWindow colour)
{
    colour.Set(WeightedMean<taps>(colour));
}

template <const auto& taps>
void FillGuided(ChannelWindow colour, ChannelWindow green)
{
    colour.Set(MeanWithDetail<taps>(colour, Detail<taps>(green)));
}

/// Red and blue with the detail of green, which must be complete.
void RefineXTransColours(const MosaicTile& tile)
{
    // Detail at a green site reads the green of red and blue sites up to two pixels away. The
    // sites next to the margin therefore read green in the margin, which ForEachSite does not
    // fill.
    ForEachSite(tile, [](const Surroundings& site) {
        if (site.IsPair()) {
            site.second.Set(MeanWithDetail<kOppositeAtPair>(site.second, Detail<kGreenAtPair>(site.green)));
            return;
        }
        const auto fill = site.IsSolitary() ? FillGuided<kColourAtSolitary> : FillGuided<kColourAtBlock>;
        fill(site.first, site.green);
        // Transposing turns the taps for the colour beside the green into taps for the one above
        // or below; green is transposed too, so that its detail comes from the same sites.
        fill(site.second.Transposed(), site.green.Transposed());
    });
}

int GreenByVote(const DemosaicContext& context, ChannelWindow g, ChannelWindow own)
{
    const auto diagonal = [](ChannelWindow g, ChannelWindow own) -> DirectionalEstimate {
        const int change =
            2 * g.Difference({1, 1}, {-2, -2}) + g.Difference({2, 0}, {0, -2}) + g.Difference({1, 2}, {-2, -1});
        // The three values here and below are on a doubled scale: green counts twice and the own
        // colour's weights cancel. The nearer green weighs two to one against the farther.
        return {3 * change / 4, own(0, 0) + 2 * (2 * g(1, 1) + g(-2, -2)) / 3 - ((own(-1, -2) + own(2, 1)) >> 1)};
    };
    // The differences in each of the changes carry a total weight of three, (1 + 3 + 2) / 2 here
    // and 3 * (2 + 1 + 1) / 4 in the others, which makes the directions comparable.
    const DirectionalEstimate acrossPair{
        (g.Difference({-2, -1}, {-2, 1}) + 3 * g.Difference({0, -1}, {0, 1}) + 2 * g.Difference({1, -1}, {1, 1})) / 2,
        g(0, -1) + g(0, 1) + own(0, 0) - ((own(-1, -2) + own(-1, 2)) >> 1)};
    const DirectionalEstimate alongPair{
        3 * (2 * g.Difference({-1, 0}, {2, 0}) + g.Difference({-2, -1}, {1, -1}) + g.Difference({-2, 1}, {1, 1})) / 4,
        2 * (2 * g(-1, 0) + g(2, 0)) / 3 + own(0, 0) - (own(-2, 0) + own(2, -1) + own(2, 1)) / 3};
    // A pair is symmetrical about its own line, so mirrored windows give the second diagonal from
    // the same formula.
    return VoteOnDirections(context, {acrossPair, alongPair, diagonal(g, own), diagonal(g.Mirrored(), own.Mirrored())});
}

} // namespace

XTransSiteClasses ClassifyXTransSites(const CfaPattern& pattern)
{
    // 0 or 1 in the first or second line of the green blocks, 2 in a line between them.
    const auto lineOf = [&](int y, int x, CfaSite along) {
        const auto hasTwoGreens = [&](int shift) {
            int greens = 0;
            for (int i = 0; i < 3; ++i)
                greens +=
                    pattern.At(y + i * along.y + shift * along.x, x + i * along.x + shift * along.y) == Cfa::Green;
            return greens == 2;
        };
        // Three sites in a row hold two greens on a line through the blocks (G, B, G) and one on a
        // line between them (B, G, B). If the next line has two as well, this is the first line of
        // the blocks, otherwise the second.
        return !hasTwoGreens(0) ? 2 : hasTwoGreens(1) ? 0 : 1;
    };

    using enum XTransSiteClass;
    constexpr XTransSiteClass kByRowAndColumn[3][3] = {{BlockTopLeft, BlockTopRight, PairTop},
                                                       {BlockBottomLeft, BlockBottomRight, PairBottom},
                                                       {PairLeft, PairRight, SolitaryGreen}};
    XTransSiteClasses classes{};
    for (int y = 0; y < kPeriod; ++y) {
        for (int x = 0; x < kPeriod; ++x)
            classes[y][x] = kByRowAndColumn[lineOf(y, x, {0, 1})][lineOf(y, x, {1, 0})];
    }
    return classes;
}

void XTransDemosaicLinear(const MosaicTile& tile)
{
    // The taps fall on measured samples only, so neither the order of the sites nor the writes in
    // place affect the result.
    ForEachSite(tile, [](const Surroundings& site) {
        if (site.IsPair()) {
            FillPlainly<kGreenAtPair>(site.green);
            FillPlainly<kOppositeAtPair>(site.second);
        } else if (site.IsSolitary()) {
            FillPlainly<kColourAtSolitary>(site.first);
            FillPlainly<kColourAtSolitary>(site.second.Transposed());
        } else {
            FillPlainly<kColourAtBlock>(site.first);
            FillPlainly<kColourAtBlock>(site.second.Transposed());
        }
    });
}

void XTransDemosaicGradient(const DemosaicContext& context, const MosaicTile& tile)
{
    // Green has to be finished at all pairs before RefineXTransColours starts, which is why this
    // is a pass of its own.
    ForEachSite(tile, [](const Surroundings& site) {
        if (site.IsPair())
            site.green.Set(MeanWithDetail<kGreenAtPair>(site.green, Detail<kOwnAroundPair>(site.first)));
    });
    RefineXTransColours(tile);
    if (!context.smoothing)
        tile.ProcessInBlocks(2 * kXTransReach, SmoothLuminanceEdges);
}

void XTransDemosaicRefined(const DemosaicContext& context, const MosaicTile& tile)
{
    ForEachSite(tile, [&](const Surroundings& site) {
        if (site.IsPair())
            site.green.Set(GreenByVote(context, site.green, site.first));
    });
    RefineXTransColours(tile);
}
