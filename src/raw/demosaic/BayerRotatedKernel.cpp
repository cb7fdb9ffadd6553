#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/PolyphaseKernel.h"
#include "raw/demosaic/SamplePlane.h"

namespace {

constexpr int kBlockMargin = 6;

/// The border, in pixels, that the passes of a kernel cannot reach.
int BorderOf(const PolyphaseKernel& kernel)
{
    return (kernel.radius + 1) / 2 * 2;
}

/// Fills red at blue sites or blue at red sites from both diagonals, which makes the channel known on a checkerboard.
void KernelPassDiagonals(const MosaicTile& tile, int channel, const PolyphaseKernel& kernel)
{
    const IntRect inner = tile.Rect().Expanded(-BorderOf(kernel));
    const CfaSite first = tile.SiteInCell(Cfa::Opposite(channel), inner.top, inner.left);
    for (int y = first.y; y < inner.bottom; y += 2) {
        for (int x = first.x; x < inner.right; x += 2) {
            const ChannelWindow c = tile.Window(channel, y, x);
            const float falling = kernel.odd.Apply([&](int offset) { return c(offset, offset); });
            const float rising = kernel.odd.Apply([&](int offset) { return c(offset, -offset); });
            c.Set(TruncateToRaw(0.5F * falling + 0.5F * rising));
        }
    }
}

/// Upsamples a checkerboard, which is a square lattice when turned by 45 degrees: first along the rising diagonals,
/// then across them.
void KernelPassRotated(const MosaicTile& tile, int channel, const PolyphaseKernel& kernel)
{
    const IntRect& rect = tile.Rect();
    const int border = BorderOf(kernel);
    const auto forEachKnownSite = [&](auto visit) {
        for (int row = border; row < rect.Height() - border; ++row) {
            const int y = rect.top + row;
            const int x = rect.left + border;
            const int first = channel == Cfa::Green ? tile.FirstGreen(y, x) : tile.FirstNonGreen(y, x);
            for (int column = first - rect.left; column < rect.Width() - border; column += 2)
                visit(row, column, tile.Window(channel, y, rect.left + column));
        }
    };

    // Both are indexed by the known site; `halfWay` holds the point between it and its upper right neighbour.
    SamplePlane<float> atSite(rect.Height(), rect.Width());
    SamplePlane<float> halfWay(rect.Height(), rect.Width());
    forEachKnownSite([&](int row, int column, ChannelWindow c) {
        const auto alongLine = [&](int offset) { return c(offset >> 1, -(offset >> 1)); };
        atSite(row, column) = kernel.even.Apply(alongLine);
        halfWay(row, column) = kernel.odd.Apply(alongLine);
    });
    forEachKnownSite([&](int row, int column, ChannelWindow c) {
        const auto sites = atSite.Along(row, column, 1, 1);
        const auto points = halfWay.Along(row, column, 1, 1);
        c.Set(TruncateToRaw(kernel.even.Apply([&](int offset) { return sites(offset / 2); })));
        c.Set(0, 1, TruncateToRaw(kernel.odd.Apply([&](int offset) { return points((offset + 1) / 2); })));
    });
}

void DemosaicRotatedKernel(const MosaicTile& tile, const PolyphaseKernel& kernel)
{
    for (const int channel : {Cfa::Red, Cfa::Blue})
        KernelPassDiagonals(tile, channel, kernel);
    for (const int channel : {Cfa::Red, Cfa::Blue, Cfa::Green})
        KernelPassRotated(tile, channel, kernel);
}

} // namespace

void DemosaicKernelPair(const MosaicTile& tile)
{
    const PolyphaseKernel kernel({0, 0, 0.25F, 0.5F, 0.25F, 0, 0});
    tile.ProcessInBlocks(kBlockMargin, [&](const MosaicTile& block) { DemosaicRotatedKernel(block, kernel); });
}
