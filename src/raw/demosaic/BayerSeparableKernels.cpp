#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/PolyphaseKernel.h"

#include <cmath>

namespace {

/// Filters `length` samples along a row of `line`, from its centre on, leaving `radius` at either end. Samples at
/// distances of `parity` take `matching`, the rest take `others`.
void FilterLine(ChannelWindow line, int length, int radius, int parity, const KernelTaps& matching,
                const KernelTaps& others)
{
    std::vector<float> results(length);
    for (int i = radius; i < length - radius; ++i)
        results[i] = ((i & 1) == parity ? matching : others).Apply([&](int offset) { return line(0, i + offset); });
    for (int i = radius; i < length - radius; ++i)
        line.Set(0, i, TruncateToRaw(results[i]));
}

void KernelPassRows(const MosaicTile& tile, int channel, const PolyphaseKernel& kernel)
{
    const IntRect& rect = tile.Rect();
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (channel != Cfa::Green && tile.RowColour(y) != channel)
            continue;
        const int knownParity = tile.Colour(y, rect.left) == channel ? 0 : 1;
        FilterLine(tile.Window(channel, y, rect.left), rect.Width(), kernel.radius, knownParity, kernel.even,
                   kernel.odd);
    }
}

/// For green, which the row pass has made complete.
void KernelPassColumnsFull(const MosaicTile& tile, const PolyphaseKernel& kernel)
{
    const IntRect& rect = tile.Rect();
    for (int x = rect.left; x < rect.right; ++x) {
        FilterLine(tile.Window(Cfa::Green, rect.top, x).Transposed(), rect.Height(), kernel.radius, 0, kernel.whole,
                   kernel.whole);
    }
}

void KernelPassColumns(const MosaicTile& tile, int channel, const PolyphaseKernel& kernel)
{
    const IntRect& rect = tile.Rect();
    const int knownParity = tile.RowColour(rect.top) == channel ? 0 : 1;
    for (int x = rect.left; x < rect.right - 1; ++x) {
        FilterLine(tile.Window(channel, rect.top, x).Transposed(), rect.Height(), kernel.radius, knownParity,
                   kernel.even, kernel.odd);
    }
}

/// Adds half the Laplacian of a site's own colour to its interpolated green.
void CorrectGreen(const MosaicTile& tile)
{
    tile.ForEachRedBlueSite(2, [&](int y, int x, int colour) {
        const ChannelWindow own = tile.Window(colour, y, x);
        const ChannelWindow g = tile.Window(Cfa::Green, y, x);
        g.Set(g(0, 0) + (own(0, 0) - own.AxialSum(2) / 4) / 2);
    });
}

/// Adds the detail of green to the interpolated samples of `channel`.
void CorrectRedOrBlue(const MosaicTile& tile, int channel)
{
    const IntRect& rect = tile.Rect();
    const CfaSite first = tile.SiteInCell(channel, rect.top + 1, rect.left);
    for (int y = first.y; y < rect.bottom - 2; y += 2) {
        for (int x = first.x; x < rect.right - 3; x += 2) {
            for (const CfaSite site : {CfaSite{y, x + 1}, {y + 1, x}, {y + 1, x + 1}}) {
                if (site.x == rect.left)
                    continue; // It has no neighbours on the left.
                const ChannelWindow g = tile.Window(Cfa::Green, site.y, site.x);
                const ChannelWindow colour = tile.Window(channel, site.y, site.x);
                colour.Set(colour(0, 0) + g(0, 0) - g.DiagonalSum() / 4);
            }
        }
    }
}

void DemosaicSeparableKernels(const MosaicTile& tile, const PolyphaseKernel& kernel)
{
    KernelPassRows(tile, Cfa::Green, kernel);
    KernelPassColumnsFull(tile, kernel);
    CorrectGreen(tile);
    for (const int channel : {Cfa::Red, Cfa::Blue}) {
        KernelPassRows(tile, channel, kernel);
        KernelPassColumns(tile, channel, kernel);
        CorrectRedOrBlue(tile, channel);
    }
}

/// Whether the four greens around a site suggest an edge along its row rather than along its column.
bool PrefersRow(ChannelWindow g)
{
    const auto cost = [](ChannelWindow c) {
        const auto step = static_cast<float>(c(0, 1) - c(0, -1));
        const auto below = static_cast<float>(2 * c(1, 0) - c(0, -1) - c(0, 1));
        const auto above = static_cast<float>(c(0, -1) + c(0, 1) - 2 * c(-1, 0));
        return (std::abs(below) + std::abs(step)) * (std::abs(above) + std::abs(step)) - (below * above + step * step);
    };
    return cost(g) < cost(g.Transposed());
}

/// The same for the falling diagonal against the rising one, from the four diagonal neighbours.
bool PrefersFallingDiagonal(ChannelWindow c)
{
    const auto left = static_cast<float>(c(1, -1) - c(-1, -1));
    const auto right = static_cast<float>(c(1, 1) - c(-1, 1));
    const auto top = static_cast<float>(c(-1, 1) - c(-1, -1));
    const auto bottom = static_cast<float>(c(1, 1) - c(1, -1));
    const float dot = left * right + bottom * top;
    return (std::abs(left) + std::abs(bottom)) * (std::abs(right) + std::abs(top)) - dot <
           (std::abs(right) + std::abs(bottom)) * (std::abs(left) + std::abs(top)) - dot;
}

/// Interpolates green anew, along the row or the column where three sites in line agree on it.
void RefineGreenDirectional(const MosaicTile& tile, float strength)
{
    const auto alongRow = [strength](ChannelWindow g) {
        return TruncateToRaw((1 + strength) / 2 * (g(0, -1) + g(0, 1)) - strength / 2 * (g(0, -3) + g(0, 3)));
    };
    tile.ForEachRedBlueSite(3, [&](int y, int x, int) {
        const auto prefersRow = [&](int dy, int dx) { return PrefersRow(tile.Window(Cfa::Green, y + dy, x + dx)); };
        const ChannelWindow g = tile.Window(Cfa::Green, y, x);
        const bool here = prefersRow(0, 0);
        if (here && prefersRow(0, -2) && prefersRow(0, 2))
            g.Set(alongRow(g));
        else if (!here && !prefersRow(-2, 0) && !prefersRow(2, 0))
            g.Set(alongRow(g.Transposed()));
        else
            g.Set(g.AxialSum() / 4);
    });
}

/// Interpolates red or blue anew from its nearest samples, along a diagonal where three sites in line agree on it.
void RefineRedBlueDiagonal(const MosaicTile& tile, int channel)
{
    const IntRect& rect = tile.Rect();
    const CfaSite first = tile.SiteInCell(channel, rect.top, rect.left);
    for (int y = first.y + 3; y < rect.bottom - 3; y += 2) {
        for (int x = first.x + 3; x < rect.right - 3; x += 2) {
            const auto falls = [&](int dy, int dx) {
                return PrefersFallingDiagonal(tile.Window(channel, y + dy, x + dx));
            };
            const ChannelWindow c = tile.Window(channel, y, x);
            const bool here = falls(0, 0);
            if (here && falls(-2, -2) && falls(2, 2))
                c.Set((c(-1, -1) + c(1, 1)) / 2);
            else if (!here && !falls(-2, 2) && !falls(2, -2))
                c.Set((c(-1, 1) + c(1, -1)) / 2);
            else
                c.Set(c.DiagonalSum() / 4);
            c.Set(-1, 0, (c(-1, -1) + c(-1, 1)) / 2);
            c.Set(0, -1, (c(-1, -1) + c(1, -1)) / 2);
        }
    }
}

} // namespace

void DemosaicKernelCosine(const MosaicTile& tile, int radius, double strength)
{
    DemosaicSeparableKernels(tile, PolyphaseKernel::Cosine(radius, strength));
}

void DemosaicKernelWeighted(const MosaicTile& tile, float sharpening, float overshoot)
{
    DemosaicSeparableKernels(tile, PolyphaseKernel::Weighted(sharpening, overshoot));
}

void DemosaicKernelMultiPass(const MosaicTile& tile, float strength)
{
    DemosaicKernelWeighted(tile, strength, strength);
    RefineGreenDirectional(tile, strength);
    CorrectGreen(tile);
    for (const int channel : {Cfa::Red, Cfa::Blue}) {
        RefineRedBlueDiagonal(tile, channel);
        CorrectRedOrBlue(tile, channel);
    }
}
