// One convolution through the lens blur's transforms at the sizes that its parts use, one thread: a source plane
// convolved in one pass with a kernel's spectrum and handed over row by row. The arguments are the least width and
// height; the plan rounds them up as the blur's plans do, to the size in the counter (width times 10000 plus height).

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
    float sum = 0;
    for ([[maybe_unused]] auto pass : state) {
        plan.Convolve(PlaneRows::Of(source), kernelSpectrum, rect, [&](int, const float* values) { sum += values[0]; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["size"] = plan.Size().x * 10000 + plan.Size().y;
}

/// What a level of a group of levels costs: the product of the spectra of a piece's source and of the level's kernel
/// brought back over the piece alone. The arguments are the piece's width and height; the kernel reaches 119 pixels.
void GroupMember(benchmark::State& state)
{
    TileMemory memory(std::size_t(256) << 20);
    const TileMemory::Use use(memory);
    constexpr int kReach = 119;
    const IntRect piece(0, 0, int(state.range(0)), int(state.range(1)));
    const IntRect rect = piece.Expanded({kReach, kReach});
    FloatPlane source = MakeFloatPlane(rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            source(x, y) = float(((x + 500) * 7 + (y + 500) * 3) % 11) * 0.1F;
    }
    FloatPlane kernel = MakeFloatPlane(IntRect(-kReach, -kReach, kReach + 1, kReach + 1));
    kernel.Fill(1.F / float(kernel.rect.Area()));
    FFTPlan plan(rect.Size());
    FFTPlan::Spectrum kernelSpectrum = plan.MakeSpectrum();
    plan.Forward(kernel, kernelSpectrum);
    FFTPlan::Spectrum sourceSpectrum = plan.MakeSpectrum();
    plan.Forward(PlaneRows::Of(source), sourceSpectrum);
    float sum = 0;
    for ([[maybe_unused]] auto pass : state) {
        plan.BackwardProduct(sourceSpectrum, kernelSpectrum, piece,
                             [&](int, const float* values) { sum += values[0]; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["size"] = plan.Size().x * 10000 + plan.Size().y;
}

} // namespace

// A part of the 24-megapixel table render with the reach of the widest kernel, the box of one level in it, and the
// thin boxes of the levels that blur least.
BENCHMARK(Convolve)
    ->Args({1438, 1571})
    ->Args({1360, 1312})
    ->Args({400, 1536})
    ->Args({1280, 256})
    ->Unit(benchmark::kMillisecond);

// Pieces of rings of focus: a short arc, a long one, and a box of a level that covers much of a part.
BENCHMARK(GroupMember)->Args({200, 40})->Args({600, 60})->Args({500, 500})->Unit(benchmark::kMicrosecond);
