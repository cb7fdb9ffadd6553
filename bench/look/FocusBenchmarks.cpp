// The operations that read their neighbours, on one tile of a 24-megapixel picture with its margin, shared out over
// the threads that a tile gets in a full-size render: clarity, halation with sharpening, and the blur they use.

#include "look/operations/Clarity.h"
#include "look/operations/Focus.h"
#include "look/operations/GaussianBlur.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

/// A tile of 1200 x 1333 pixels with a margin of 228 on every side, as the look with clarity 50, sharpening and
/// halation cuts a 6000 x 4000 picture.
constexpr IntRect kTile(0, 0, 1656, 1789);
constexpr int kThreads = 7;

/// Soft gradients with hard edges and highlights, so that every branch of the operations is taken.
OVImageBuffer MakeTile()
{
    OVImageBuffer tile(PixelOrganization::RGB(false, ColorSpaceId::SRGB), kTile, sizeof(float));
    for (int y = kTile.top; y < kTile.bottom; ++y) {
        float* row = tile.At<float>(kTile.left, y);
        for (int x = 0; x < kTile.Width(); ++x) {
            const float edge = (x / 97 + y / 131) % 2 ? 0.25F : 0;
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = 0.5F + 0.45F * std::sin(float(x * (c + 1) + y) * 0.003F) * (1 - edge) + edge;
        }
    }
    return tile;
}

const DummyAbortTester kNever;

void RunOn(benchmark::State& state, const std::function<void(OVImageBuffer&, const Spread&)>& operation)
{
    const OVImageBuffer original = MakeTile();
    OVImageBuffer tile = original.Clone();
    const Spread spread(kThreads, std::make_shared<PlaneStore>());
    for ([[maybe_unused]] auto pass : state) {
        state.PauseTiming();
        tile.CopyFrom(kTile, original);
        state.ResumeTiming();
        operation(tile, spread);
    }
    state.counters["Mpx"] = {double(kTile.Area()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate};
}

void Clarity(benchmark::State& state)
{
    const ClaritySettings settings{.gain = 0.6F, .radiusUnits = 50, .rangeSigma = 0.6F};
    RunOn(state, [&](OVImageBuffer& tile, const Spread& spread) { ApplyClarity(settings, tile, kNever, spread); });
}

void HalationAndSharpening(benchmark::State& state)
{
    FocusSettings settings;
    settings.halation = HalationSettings{.threshold = 0.45F, .sigma = 50, .opacity = 0.5F};
    settings.sharpening = FocusSettings::Sharpening{.sigma = 3.125, .amount = 2.5F, .brightnessOnly = true};
    RunOn(state, [&](OVImageBuffer& tile, const Spread& spread) { ApplyFocus(settings, tile, kNever, spread); });
}

void Blur(benchmark::State& state)
{
    OVImageBuffer blurred(PixelOrganization::RGB(false, ColorSpaceId::SRGB), kTile, sizeof(float));
    RunOn(state, [&](OVImageBuffer& tile, const Spread& spread) {
        GaussianBlur(tile, blurred, double(state.range(0)), kNever, BlurEdges::Replicate, spread);
    });
}

BENCHMARK(Clarity)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(HalationAndSharpening)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(Blur)->Arg(3)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
