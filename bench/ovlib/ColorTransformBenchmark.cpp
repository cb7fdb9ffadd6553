// Our path for matrix profiles against the exact path of Little CMS, on one core; and the integer rows that the input
// and output of every render convert.

#include "ovlib/color/ColorManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <lcms2.h>

namespace {

constexpr int kPixels = 6000;

ColorManager::Profile BuiltIn(ColorSpaceId space)
{
    return ColorManager::Instance().GetBuiltInProfile(space);
}

/// Rows of one colour of the cube after another.
std::vector<float> SourceRow()
{
    std::vector<float> source(3 * kPixels);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = float(i * 7919 % 1000) / 1000;
    return source;
}

/// The exact road of Little CMS, which ours must match.
std::function<void(const float*, float*)> LibraryRow()
{
    const auto open = [](ColorSpaceId space) {
        const IccProfileBytes bytes = BuiltIn(space)->Bytes();
        return std::shared_ptr<void>(cmsOpenProfileFromMem(bytes->data(), bytes->size()), cmsCloseProfile);
    };
    const std::shared_ptr<void> transform(cmsCreateTransform(open(ColorSpaceId::ProPhotoRGB).get(), TYPE_RGB_FLT,
                                                             open(ColorSpaceId::SRGB).get(), TYPE_RGB_FLT,
                                                             INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE),
                                          cmsDeleteTransform);
    return [transform](const float* in, float* out) { cmsDoTransform(transform.get(), in, out, kPixels); };
}

double SecondsPerRow(const std::function<void(const float*, float*)>& transform, int rows)
{
    const std::vector<float> source = SourceRow();
    std::vector<float> result(source.size());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rows; ++i)
        transform(source.data(), result.data());
    benchmark::DoNotOptimize(result.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rows;
}

void TimeRows(benchmark::State& state, const std::function<void(const float*, float*)>& transform)
{
    const std::vector<float> source = SourceRow();
    std::vector<float> result(source.size());
    for (auto _ : state)
        transform(source.data(), result.data());
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void OurFloatRows(benchmark::State& state)
{
    const auto transform = ColorManager::CreateTransform(BuiltIn(ColorSpaceId::ProPhotoRGB),
                                                         BuiltIn(ColorSpaceId::SRGB), 4, 0, false, ColorModel::RGB);
    const auto ours = [&](const float* in, float* out) { transform->TransformRow(in, out, kPixels); };
    TimeRows(state, ours);

    // Both timed here, one after the other, so that a busy machine slows both alike.
    constexpr int kLibraryRows = 20;
    const double library = SecondsPerRow(LibraryRow(), kLibraryRows);
    state.counters["times_the_library"] = library / SecondsPerRow(ours, 50 * kLibraryRows);
}

void LibraryFloatRows(benchmark::State& state)
{
    TimeRows(state, LibraryRow());
}

/// A row of a photograph in working codes: broad light with a little noise, so that neighbours look up nearby entries.
std::vector<std::uint16_t> PhotographRow()
{
    std::vector<std::uint16_t> row(3 * kPixels);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const double light = 0.5 + 0.45 * std::sin(double(i / 3) / 700 + double(i % 3));
        row[i] = static_cast<std::uint16_t>(light * 32768 + double(i * 7919 % 301) - 150);
    }
    return row;
}

/// 15-bit working samples: sRGB into ProPhoto for 16-bit output as the input of a render does, or out to 8-bit sRGB
/// as its output does; samples spread over the whole range, or those of a photograph.
void WorkingRows(benchmark::State& state, ColorSpaceId from, ColorSpaceId to, int outBytes, bool photograph = false)
{
    std::vector<std::uint16_t> source(3 * kPixels);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint16_t>(i * 7919 % 32769);
    if (photograph)
        source = PhotographRow();
    std::vector<std::uint8_t> result(source.size() * outBytes);
    const auto transform = ColorManager::BuildTransform(BuiltIn(from), 2, 32768, false, BuiltIn(to), outBytes,
                                                        outBytes == 1 ? 255 : 32768, false, ColorModel::RGB);
    for (auto _ : state)
        transform->TransformRow(source.data(), result.data(), kPixels);
    state.SetItemsProcessed(state.iterations() * kPixels);
}

/// 8-bit sRGB of a photograph into the 15-bit ProPhoto working space, as the input of a render converts a JPEG:
/// widened to working codes and then converted, or converted from the bytes at once.
void ByteRows(benchmark::State& state, bool atOnce)
{
    std::vector<std::uint8_t> source;
    for (const std::uint16_t code : PhotographRow())
        source.push_back(static_cast<std::uint8_t>(code * 255 / 32768));
    std::vector<std::uint16_t> result(source.size());
    const auto transform = ColorManager::CreateTransform(
        BuiltIn(ColorSpaceId::SRGB), BuiltIn(ColorSpaceId::ProPhotoRGB), 2, 32768, false, ColorModel::RGB);
    for (auto _ : state) {
        if (atOnce) {
            transform->TransformWidenedBytes(source.data(), result.data(), kPixels);
        } else {
            for (std::size_t i = 0; i < source.size(); ++i)
                result[i] = static_cast<std::uint16_t>(32768U * source[i] / 255);
            transform->TransformRow(result.data(), result.data(), kPixels);
        }
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

} // namespace

BENCHMARK(OurFloatRows);
BENCHMARK(LibraryFloatRows);
BENCHMARK_CAPTURE(WorkingRows, into_working, ColorSpaceId::SRGB, ColorSpaceId::ProPhotoRGB, 2);
BENCHMARK_CAPTURE(ByteRows, widened_then_converted, false);
BENCHMARK_CAPTURE(ByteRows, converted_from_bytes, true);
BENCHMARK_CAPTURE(WorkingRows, out_to_8_bits, ColorSpaceId::ProPhotoRGB, ColorSpaceId::SRGB, 1);
BENCHMARK_CAPTURE(WorkingRows, photograph_out_to_8_bits, ColorSpaceId::ProPhotoRGB, ColorSpaceId::SRGB, 1, true);
