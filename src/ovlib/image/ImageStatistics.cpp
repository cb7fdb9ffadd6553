/*
 * Averages 8-bit pixels, with colour weighted by alpha so that transparent pixels do not tint the
 * result. The plain average is the tiled one with an area that never leaves the tile, so both
 * share one loop.
 */
#include "ovlib/image/ImageStatistics.h"

namespace OVImageUtils {

Pixel<std::uint8_t> GetAverageColor(const Image<std::uint8_t>& image, const IntRect& rect)
{
    return GetAverageColorTile(image, rect, rect.Intersection(image.rect));
}

Pixel<std::uint8_t> GetAverageColorTile(const Image<std::uint8_t>& image, const IntRect& tile, const IntRect& area)
{
    Pixel<std::uint8_t> average(image.organization);
    const IntRect source = tile.Intersection(image.rect);
    const int colors = image.organization.colorChannels;
    if (source.IsEmpty() || area.IsEmpty() || colors >= average.kMaxChannels)
        return average;

    std::array<double, average.kMaxChannels> sums{};
    double alphaSum = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Wraps into the clipped tile: with columns 0 to 3, x = -1 reads column 3 and x = 5
            // column 1.
            const std::uint8_t* samples = image.At(source.left + Positive_iMod(x - source.left, source.Width()),
                                                   source.top + Positive_iMod(y - source.top, source.Height()));
            const int alpha = AlphaOf(image, samples);
            alphaSum += alpha;
            for (int k = 0; k < colors; ++k)
                sums[k] += alpha * samples[image.organization.FirstColorIndex() + k];
        }
    }

    average.SetAlpha(RoundToSample<std::uint8_t>(alphaSum / double(area.Area())));
    // Colours 200 at alpha 150 and 100 at alpha 50 give 35000 / 200 = 175. With no alpha at all
    // the colour stays 0, which avoids dividing by zero.
    for (int k = 0; k < colors && alphaSum > 0; ++k)
        average.Color(k) = RoundToSample<std::uint8_t>(sums[k] / alphaSum);
    return average;
}

} // namespace OVImageUtils
