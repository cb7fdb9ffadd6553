/*
 * Builds the table in one pass over 16-bit samples: each row carries a running sum from its left
 * edge and adds the finished entry straight above.
 */
#include "ovlib/color/BoxSums.h"

void BuildBoxSums(const OVImageBuffer& image, std::vector<BoxSum>& table)
{
    const int width = std::max(image.Width(), 0);
    const int height = std::max(image.Height(), 0);
    table.assign(std::size_t(width) * height, BoxSum{});
    if (image.bytesPerChannel != 2 || image.pixelStep < 3)
        return;

    const int step = image.pixelStep;
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* samples = image.At<std::uint16_t>(image.rect.left, image.rect.top + y);
        BoxSum* sums = &table[std::size_t(y) * width];
        const BoxSum* above = y > 0 ? sums - width : nullptr;
        BoxSum running{};
        for (int x = 0; x < width; ++x, samples += step) {
            for (int c = 0; c < 3; ++c) {
                running[c] += samples[c];
                // The entry above already covers all higher rows, so one addition suffices;
                // unsigned overflow wraps, as SumOfBox expects.
                sums[x][c] = above ? running[c] + above[x][c] : running[c];
            }
        }
    }
}
