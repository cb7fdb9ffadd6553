/*
 * Turns a four-colour mosaic into four full planes in three steps. Rows are completed sideways
 * first, then the rows that lack a colour are averaged from those above and below, and last the
 * side columns are overwritten. The vertical step reads whole rows, so it has to follow the
 * horizontal one.
 */
#include "raw/demosaic/FourColorPlanes.h"

#include "raw/demosaic/RawSamples.h"

namespace {

constexpr int kColourCount = 4;

/// Completes each colour along the rows that hold it.
FourColorPlanes SplitFourColorPlanes(const OVImageBuffer& tile, const CfaPattern& pattern)
{
    const IntRect rect = tile.rect;
    const int width = rect.Width();
    FourColorPlanes planes(kColourCount, {rect.Height(), width});
    for (int y = 0; y < rect.Height(); ++y) {
        const std::uint16_t* row = tile.At<std::uint16_t>(rect.left, rect.top + y);
        const auto sample = [row](int x) { return row[x * kRgbChannels]; };
        const auto store = [&](int site, int x, int value) {
            if (const int colour = pattern.At(y, site); colour < kColourCount)
                planes[colour](y, x) = value;
        };
        for (int x = 0; x < width; ++x)
            store(x, x, sample(x));
        // The mean of x and x + 2 goes to the gap between them, in the plane of the colour at x:
        // 100 and 103 give 101. The colours must repeat every two columns.
        for (int x = 0; x < width - 2; ++x)
            store(x, x + 1, (sample(x) + sample(x + 2)) >> 1);
        // The end gaps have a neighbour on one side only, so they copy it.
        if (width >= 2) {
            store(1, 0, sample(1));
            store(width - 2, width - 1, sample(width - 2));
        }
    }
    return planes;
}

void InterpolateFourColorPlane(SamplePlane<std::uint16_t>& plane, const CfaPattern& pattern, int colour, int height,
                               int width)
{
    const auto holdsColour = [&](int y) { return pattern.At(y, 0) == colour || pattern.At(y, 1) == colour; };
    for (int y = 1; y < height - 1; ++y) {
        // The test looks at the row above alone, so it relies on a colour's rows alternating.
        if (!holdsColour(y - 1))
            continue;
        for (int x = 0; x < width; ++x)
            plane(y, x) = (plane(y - 1, x) + plane(y + 1, x)) >> 1;
    }
    for (const auto& [edge, inner] : {std::pair{0, 1}, {height - 1, height - 2}}) {
        if (height >= 2 && !holdsColour(edge))
            std::copy_n(&plane(inner, 0), width, &plane(edge, 0));
    }
    // Runs last because it copies finished columns. Sensor samples there are replaced too; at
    // width 3 the whole row ends up equal to column 1.
    for (int y = 0; y < height && width >= 3; ++y) {
        plane(y, 0) = plane(y, 1);
        plane(y, width - 1) = plane(y, width - 2) = plane(y, width - 3);
    }
}

} // namespace

FourColorPlanes DemosaicFourColor(const OVImageBuffer& tile, const CfaPattern& pattern)
{
    const IntRect rect = tile.rect;
    if (!IsRgb16(tile) || rect.IsEmpty() || pattern.Size() != CfaPattern::kFourColorSize)
        return {};

    const CfaPattern aligned = pattern.StartingAt(rect.top, rect.left);
    FourColorPlanes planes = SplitFourColorPlanes(tile, aligned);
    for (int colour = 0; colour < kColourCount; ++colour)
        InterpolateFourColorPlane(planes[colour], aligned, colour, rect.Height(), rect.Width());
    return planes;
}
