// Every demosaic method on one tile: its speed, and its error against that of the plain linear method of its kind.
//
// The picture is the photograph named by VELUMINE_BENCH_PHOTOGRAPH, cut from its centre, or else a synthetic one.

#include "raw/demosaic/Demosaic.h"
#include "raw/fixtures/Mosaics.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The side of the square tile in pixels. A photograph smaller than this either way is passed over
// for the synthetic picture.
constexpr int kSide = 512;
constexpr int kBorder = 10; ///< Beyond the widest incomplete border of any method.

/// Rings and stripes under a colour that drifts.
TestRgb Synthetic(int x, int y)
{
    // Both waves stay within -1 and 1, so `level` runs from 12000 to 40000. The warmth then moves
    // red and blue by at most 30 per cent, in opposite directions, which tops out at 52000 and
    // leaves all three channels inside 16 bits.
    const double rings = std::sin(std::hypot(x - 200, y - 180) / 3);
    const double stripes = std::sin(x * 0.21 + y * 0.05);
    const int level = static_cast<int>(26000 + 9000 * rings + 5000 * stripes);
    const double warmth = std::sin(x / 150.0) * std::cos(y / 110.0);
    return {static_cast<int>(level * (1 + 0.3 * warmth)), level, static_cast<int>(level * (1 - 0.3 * warmth))};
}

TestScene Picture()
{
    // Read and cut once, on the first call, then shared by the benchmarks that follow. An unset
    // variable or an unreadable file gives an image of width 0, which fails the size test and
    // leads to the synthetic scene.
    static const QImage photograph = [] {
        const QImage whole(QString::fromLocal8Bit(qgetenv("VELUMINE_BENCH_PHOTOGRAPH")));
        if (whole.width() < kSide || whole.height() < kSide)
            return QImage();
        return whole.copy((whole.width() - kSide) / 2, (whole.height() - kSide) / 2, kSide, kSide)
            .convertToFormat(QImage::Format_RGB32);
    }();
    if (photograph.isNull())
        return Synthetic;
    return [](int x, int y) {
        const QRgb pixel = photograph.pixel(x, y);
        // 257 spreads 8 bits over the full 16: 255 * 257 = 65535.
        return TestRgb{qRed(pixel) * 257, qGreen(pixel) * 257, qBlue(pixel) * 257};
    };
}

double MeanError(bool xTrans, int method, const TestScene& scene, const OVImageBuffer& mosaic)
{
    // Demosaicing overwrites its tile, so each measurement works on a clone and `mosaic` stays
    // usable for the next method.
    OVImageBuffer tile = mosaic.Clone();
    if (xTrans)
        DemosaicXTrans({}, tile, XTransTestPattern(), XTransDemosaicMethod{method});
    else
        DemosaicBayer({}, tile, BayerTestPattern(), BayerDemosaicMethod{method});
    return CompareWithScene(tile, scene, kBorder).mean;
}

void Demosaic(benchmark::State& state, bool xTrans)
{
    const int method = static_cast<int>(state.range(0));
    const TestScene scene = Picture();
    const OVImageBuffer mosaic =
        MosaicOf(scene, xTrans ? XTransTestPattern() : BayerTestPattern(), {0, 0, kSide, kSide});

    for (auto _ : state) {
        // The copy is needed for each pass, as the one before has turned its tile into a finished
        // picture, but it is kept off the clock.
        state.PauseTiming();
        OVImageBuffer tile = mosaic.Clone();
        state.ResumeTiming();
        const DemosaicResult result = xTrans
                                          ? DemosaicXTrans({}, tile, XTransTestPattern(), XTransDemosaicMethod{method})
                                          : DemosaicBayer({}, tile, BayerTestPattern(), BayerDemosaicMethod{method});
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    // Method 1 is the yardstick for both kinds of sensor. A value below 1 means that the method
    // comes closer to the scene than method 1 does.
    state.counters["error_over_linear"] =
        MeanError(xTrans, method, scene, mosaic) / MeanError(xTrans, 1, scene, mosaic);
}

// The range becomes `state.range(0)`, the number that is cast to the method's enum.
BENCHMARK_CAPTURE(Demosaic, Bayer, false)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Demosaic, XTrans, true)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
