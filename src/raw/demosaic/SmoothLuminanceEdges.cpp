/*
 * Softens pixels where the luminance changes sharply. Edge strengths and blurs are both taken from
 * a copy made at the start, so pixels already written do not influence later ones. The result goes
 * straight into the tile, and a two-pixel border stays as it was.
 */
#include "raw/demosaic/SmoothLuminanceEdges.h"

#include "raw/demosaic/SamplePlane.h"

namespace {

constexpr int kThreshold = 255;
// `EdgeStrength` reads two cells away, so a smaller margin would read outside the plane.
constexpr int kMargin = 2;

/// The gradient at which a pixel and its blur weigh the same.
constexpr float kHalfBlendGradient = 1020;

SamplePlane<int> Luminance(const MosaicTile& tile)
{
    const IntRect& rect = tile.Rect();
    SamplePlane<int> luminance(rect.Height(), rect.Width());
    for (int row = 0; row < rect.Height(); ++row) {
        const std::uint16_t* pixel = tile.Pixel(rect.top + row, rect.left);
        for (int column = 0; column < rect.Width(); ++column, pixel += kRgbChannels)
            luminance(row, column) = (3 * pixel[Cfa::Red] + 6 * pixel[Cfa::Green] + pixel[Cfa::Blue]) / 10;
    }
    return luminance;
}

// The stronger of the horizontal and vertical change, over three lines with the middle one
// doubled. A step of 100 between the columns on either side gives 200 + 100 + 100 = 400.
int EdgeStrength(const auto& y)
{
    using std::abs;
    return std::max(2 * abs(y(0, 1) - y(0, -1)) + abs(y(-2, 1) - y(-2, -1)) + abs(y(2, 1) - y(2, -1)),
                    2 * abs(y(-1, 0) - y(1, 0)) + abs(y(-1, -2) - y(1, -2)) + abs(y(-1, 2) - y(1, 2)));
}

} // namespace

void SmoothLuminanceEdges(const MosaicTile& tile)
{
    const IntRect& rect = tile.Rect();
    OVImageBuffer copy = CopyOfArea(tile.Image(), rect);
    const MosaicTile input(copy, tile.Pattern());
    const SamplePlane<int> luminance = Luminance(input);

    for (int y = rect.top + kMargin; y < rect.bottom - kMargin; ++y) {
        for (int x = rect.left + kMargin; x < rect.right - kMargin; ++x) {
            const auto strength = static_cast<float>(EdgeStrength(luminance.Around(y - rect.top, x - rect.left)));
            if (strength <= kThreshold)
                continue;
            for (int channel = 0; channel < kRgbChannels; ++channel) {
                const ChannelWindow p = input.Window(channel, y, x);
                // A 3x3 blur with weights 4, 2 and 1, which add up to 16.
                const int blur = (4 * p(0, 0) + 2 * p.AxialSum() + p.DiagonalSum()) / 16;
                // The blur's share grows with the edge: about 28% at strength 400 and half at
                // 1020, where a sample of 1000 with a blur of 800 becomes 900.
                tile.Pixel(y, x)[channel] =
                    TruncateToRaw((blur * strength + p(0, 0) * kHalfBlendGradient) / (strength + kHalfBlendGradient));
            }
        }
    }
}
