// One convolution through the lens blur's transforms at the sizes that its parts use, one thread: a source plane
// forward, then the product with a kernel's spectrum backward, row by row. The arguments are the plan's width and
// height, which it takes as they are when they are fast sizes.

#include "look/lensblur/convolution/FFTPlan.h"

#include <benchmark/benchmark.h>

namespace {

void Convolve(benchmark::State& state)
{
    // As in a render: the planes and the work memory in the blur's own blocks, of huge pages.
    TileMemory memory(std::size_t(256) << 20);
    const TileMemory::Use use(memory);
    const IntRect rect(0, 0, int(state.range(0)), int(state.range(1)));
    FloatPlane source = MakeFloatPlane(rect);
    for (int y = 0; y < rect.bottom; ++y) {
        for (int x = 0; x < rect.right; ++x)
            source(x, y) = float((x * 7 + y * 3) % 11) * 0.1F;
    }
    FloatPlane kernel = MakeFloatPlane(IntRect(-20, -20, 21, 21));
    kernel.Fill(1.F / (41 * 41));
    FFTPlan plan(rect.Size());
    FFTPlan::Spectrum kernelSpectrum = plan.MakeSpectrum();
    plan.Forward(kernel, kernelSpectrum);
    FFTPlan::Spectrum spectrum = plan.MakeSpectrum();
    float sum = 0;
    for ([[maybe_unused]] auto pass : state) {
        plan.Forward(source, spectrum);
        plan.BackwardProduct(spectrum, kernelSpectrum, rect, [&](int, const float* values) { sum += values[0]; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["size"] = plan.Size().x * 10000 + plan.Size().y;
}

} // namespace

BENCHMARK(Convolve)
    ->Args({1536, 1792})
    ->Args({1536, 1600})
    ->Args({1536, 2048})
    ->Args({1280, 1280})
    ->Args({1344, 1344})
    ->Args({1536, 1536})
    ->Args({1792, 1792})
    ->Args({2048, 2048})
    ->Args({448, 1536})
    ->Args({512, 1536})
    ->Args({400, 1536})
    ->Unit(benchmark::kMillisecond);
