/*
 * Times the writing of JPEG and TIFF files and the reading of JPEG files, with a synthetic picture
 * in place of a photograph. Each benchmark makes its pictures and its first file in a temporary
 * folder before the timed loop, so that this work stays out of the figures. Writing takes its
 * format from the file name's extension; reading depends on an orientation lookup that is set
 * before the loop.
 */
#include "FrameworkLib/imageio/ImageIO2.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// 24 megapixels of gradients under grain, which compress about as well as a film look does.
OVImageBuffer GrainyPhotograph(int sampleBytes)
{
    OVImageBuffer image(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 6000, 4000}, sampleBytes);
    // The fixed seed gives the same grain, and so the same work for the codecs, in every run.
    QRandomGenerator random(1);
    for (int y = 0; y < image.Height(); ++y) {
        const auto row = image.Row<unsigned char>(y);
        // At most 124 + 99 + 11 = 234, so no value wraps round in its byte.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(y / 32 + 100 * i / row.size() + random.bounded(12));
    }
    return image;
}

/// Exports with metadata, which the first export provides.
void WriteFile(benchmark::State& state, const char* name, int sampleBytes, const char* tiffCompression)
{
    const QTemporaryDir folder;
    const QString source = folder.filePath("source.jpg");
    CreateImageIO2ForType(FileType::Jpeg)->WriteImage(GrainyPhotograph(1), source, {}, nullptr);

    const OVImageBuffer image = GrainyPhotograph(sampleBytes);
    const auto writer = CreateImageIO2ForType(FileTypeOfPath(name));
    writer->SetWriteOptions({.tiffCompression = tiffCompression});
    for ([[maybe_unused]] auto pass : state)
        writer->WriteImage(image, folder.filePath(name), source, nullptr);
}

void ReadJpeg(benchmark::State& state, int orientation)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.jpg");
    CreateImageIO2ForType(FileType::Jpeg)->WriteImage(GrainyPhotograph(1), path, {}, nullptr);

    constexpr int kParts = 8;
    // Gives one answer for whatever path is asked. The orientation is captured by value, as the
    // lookup may be called after this function's arguments are gone.
    SetLibraryOrientationLookup([=](const QString&) { return orientation; });
    std::shared_ptr<OVImageBuffer> image;
    for ([[maybe_unused]] auto pass : state)
        CreateImageIO2ForPath(path)->ReadImage(image, kParts);
}

BENCHMARK_CAPTURE(ReadJpeg, upright, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
// In EXIF, 6 stands for a quarter turn, which swaps width and height.
BENCHMARK_CAPTURE(ReadJpeg, turned, 6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteFile, jpeg, "a.jpg", 1, "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteFile, plainTiff, "a.tif", 2, "NONE")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteFile, deflatedTiff, "a.tif", 2, "ZIP")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
