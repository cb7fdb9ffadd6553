// Our path for matrix profiles against the exact path of Little CMS, on one core.

#include "ovlib/color/ColorManager.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

namespace {

constexpr int kPixels = 6000;

ColorManager::Profile BuiltIn(ColorSpaceId space)
{
    return ColorManager::Instance().GetBuiltInProfile(space);
}

template <typename Transform>
void TimeRows(benchmark::State& state, Transform transform)
{
    std::vector<float> source(3 * kPixels), result(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = float(i * 7919 % 1000) / 1000;
    for (auto _ : state)
        transform(source.data(), result.data());
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void OurFloatRows(benchmark::State& state)
{
    const auto transform = ColorManager::CreateTransform(BuiltIn(ColorSpaceId::ProPhotoRGB),
                                                         BuiltIn(ColorSpaceId::SRGB), 4, 0, false, ColorModel::RGB);
    TimeRows(state, [&](const float* in, float* out) { transform->TransformRow(in, out, kPixels); });
}

void LibraryFloatRows(benchmark::State& state)
{
    const auto open = [](ColorSpaceId space) {
        const IccProfileBytes bytes = BuiltIn(space)->Bytes();
        return std::shared_ptr<void>(cmsOpenProfileFromMem(bytes->data(), bytes->size()), cmsCloseProfile);
    };
    const std::shared_ptr<void> transform(cmsCreateTransform(open(ColorSpaceId::ProPhotoRGB).get(), TYPE_RGB_FLT,
                                                             open(ColorSpaceId::SRGB).get(), TYPE_RGB_FLT,
                                                             INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE),
                                          cmsDeleteTransform);
    TimeRows(state, [&](const float* in, float* out) { cmsDoTransform(transform.get(), in, out, kPixels); });
}

} // namespace

BENCHMARK(OurFloatRows);
BENCHMARK(LibraryFloatRows);
