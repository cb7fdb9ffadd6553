#include "ovlib/resample/ScaleImage.h"

#include <benchmark/benchmark.h>

namespace {

using Level = Image<std::uint8_t>;

/// Halves an image of 4096 x 4096 down to 32 x 32, each level from the one above.
void BuildImagePyramid(benchmark::State& state, OVImageUtils::Interpolation mode)
{
    std::vector<Level> levels;
    for (int side = 4096; side >= 32; side /= 2)
        levels.emplace_back(PixelOrganization::RGB(), IntRect(0, 0, side, side));
    levels.front().Fill(128);

    for ([[maybe_unused]] auto pass : state) {
        for (size_t i = 1; i < levels.size(); ++i)
            OVImageUtils::ScaleImageBuffer(levels[i], levels[i - 1], levels[i - 1].rect, levels[i].rect, mode);
    }
}

BENCHMARK_CAPTURE(BuildImagePyramid, bicubic, OVImageUtils::InterpolationBicubic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildImagePyramid, lanczos, OVImageUtils::InterpolationLanczosAdapt)->Unit(benchmark::kMillisecond);

} // namespace
