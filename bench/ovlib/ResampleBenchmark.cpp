#include "ovlib/resample/ScaleCropAndRotate.h"

#include <QDebug>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using Level = Image<std::uint8_t>;

/// Halves an image of 4096 x 4096 down to 32 x 32, each level from the one above.
std::vector<Level> MakePyramid()
{
    std::vector<Level> levels;
    for (int side = 4096; side >= 32; side /= 2)
        levels.emplace_back(PixelOrganization::RGB(), IntRect(0, 0, side, side));
    levels.front().Fill(128);
    return levels;
}

/// The pyramid built once by cubic convolution, telling the debug log how many milliseconds each level took.
void BuildImagePyramid(benchmark::State& state)
{
    std::vector<Level> levels = MakePyramid();
    for ([[maybe_unused]] auto pass : state) {
        QElapsedTimer total;
        total.start();
        for (size_t i = 1; i < levels.size(); ++i) {
            QElapsedTimer level;
            level.start();
            OVImageUtils::ScaleImageBuffer(levels[i], levels[i - 1], levels[i - 1].rect, levels[i].rect,
                                           OVImageUtils::InterpolationBicubic);
            qDebug().nospace() << "Level " << i << ": " << level.elapsed() << " ms";
        }
        qDebug().nospace() << "Total Time: " << total.elapsed() << " ms";
    }
}

/// The same by adaptive Lanczos, timed as often as the benchmark likes.
void HalveByLanczos(benchmark::State& state)
{
    std::vector<Level> levels = MakePyramid();
    for ([[maybe_unused]] auto pass : state) {
        for (size_t i = 1; i < levels.size(); ++i)
            OVImageUtils::ScaleImageBuffer(levels[i], levels[i - 1], levels[i - 1].rect, levels[i].rect,
                                           OVImageUtils::InterpolationLanczosAdapt);
    }
}

using Photograph = Image<std::uint16_t>;
constexpr IntRect kPhotograph(0, 0, 6000, 4000);

/// Fits a 24-megapixel picture, cropped and straightened by `angle`, to a width.
void FitCroppedPhotograph(benchmark::State& state, float angle, int width)
{
    const CropAndRotationParameters crop{angle, 0.05F, 0.1F, 0.95F, 0.9F, true};
    const IntRect picture = crop.getFinalRect(kPhotograph);
    Photograph source(PixelOrganization::RGB(), kPhotograph);
    Photograph dest(source.organization, picture.ScaledWithRounding(double(width) / picture.Width()));
    source.Fill(12345);

    for ([[maybe_unused]] auto pass : state)
        OVImageUtils::ScaleCropAndRotateImage(dest, source, dest.rect, OVImageUtils::InterpolationLanczosAdapt, crop,
                                              kPhotograph);
}

/// The reference for the above.
void ClonePhotograph(benchmark::State& state)
{
    Photograph source(PixelOrganization::RGB(), kPhotograph);
    source.Fill(12345);
    for ([[maybe_unused]] auto pass : state)
        benchmark::DoNotOptimize(source.Clone());
}

BENCHMARK(ClonePhotograph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitCroppedPhotograph, preview, 0, 1600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitCroppedPhotograph, turnedPreview, 3, 1600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FitCroppedPhotograph, turnedExport, 3, 5200)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildImagePyramid)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HalveByLanczos)->Unit(benchmark::kMillisecond);

} // namespace
