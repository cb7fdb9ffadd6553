/*
 * Compares the samples of one colour with the mean of that colour in a square window around them,
 * and condenses the differences into a root mean square and a quantile. A summed-area table makes
 * the cost of a window independent of its size, and a histogram of whole deviations spares sorting
 * them.
 */
#include "raw/demosaic/CfaNoise.h"

#include "raw/demosaic/SamplePlane.h"

#include <cmath>

namespace {

/// Entry (y, x) is the sum of the samples of `colour` in rows 0..y and columns 0..x of the tile.
SamplePlane<std::int64_t> BuildCfaSummedAreaTable(const MosaicTile& tile, int colour)
{
    const IntRect& rect = tile.Rect();
    SamplePlane<std::int64_t> table(rect.Height(), rect.Width());
    for (int y = 0; y < rect.Height(); ++y) {
        std::int64_t rowSum = 0;
        for (int x = 0; x < rect.Width(); ++x) {
            if (tile.Colour(rect.top + y, rect.left + x) == colour)
                rowSum += tile.Sample(rect.top + y, rect.left + x);
            table(y, x) = rowSum + (y > 0 ? table(y - 1, x) : 0);
        }
    }
    return table;
}

int Quantile(const std::vector<int>& histogram, double count)
{
    // With 200 sites and a fraction of 0.25, `count` is 150. If bins 0 to 7 hold 150 sites
    // together, the result is 8, which at most 50 sites reach.
    double reached = 0;
    for (int bin = 0; bin < kRawMax; ++bin) {
        reached += histogram[bin];
        if (reached >= count)
            return bin + 1;
    }
    return kRawMax;
}

} // namespace

CfaNoise MeasureCfaNeighbourhood(const MosaicTile& tile, int colour, int radius, float fraction)
{
    const IntRect& rect = tile.Rect();
    const int reach = std::max(radius, 0) / 2 * 2;
    // Sites of the centre's colour lie at even offsets, and for green also where both offsets are
    // odd. A reach of 2 gives 9 red sites, or 9 + 4 = 13 green ones. This holds only because
    // `reach` is even.
    const int sitesPerWindow = (reach + 1) * (reach + 1) + (colour == Cfa::Green ? reach * reach : 0);
    const SamplePlane<std::int64_t> table = BuildCfaSummedAreaTable(tile, colour);

    std::vector<int> histogram(kRawLevels);
    double squares = 0;
    int count = 0;
    // The extra 1 is for the table entries just above and left of the window, at `-reach - 1`.
    for (int y = reach + 1; y < rect.Height() - reach; ++y) {
        for (int x = reach + 1; x < rect.Width() - reach; ++x) {
            if (tile.Colour(rect.top + y, rect.left + x) != colour)
                continue;
            const auto s = table.Around(y, x);
            const auto sum = static_cast<double>(s(reach, reach) - s(reach, -reach - 1) - s(-reach - 1, reach) +
                                                 s(-reach - 1, -reach - 1));
            const double deviation = std::abs(tile.Sample(rect.top + y, rect.left + x) - sum / sitesPerWindow);
            squares += deviation * deviation;
            ++histogram[ClampToRaw(static_cast<int>(deviation))];
            ++count;
        }
    }
    if (count == 0)
        return {};
    return {static_cast<float>(std::sqrt(squares / count)),
            Quantile(histogram, std::clamp(1.0 - fraction, 0.0, 1.0) * count)};
}
