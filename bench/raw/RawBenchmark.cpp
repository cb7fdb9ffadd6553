#include "FrameworkLib/imageio/ImageIO2.h"
#include "raw/develop/RawFile.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

/// Soft shapes under fine noise, so that neither demosaicing nor a branch predictor has it easy.
TestRgb Scenery(int x, int y)
{
    const int noise = static_cast<int>((x * 73856093U ^ y * 19349663U) * 2654435761U >> 22);
    const int shade = static_cast<int>(9000 * std::sin(x / 90.0) * std::cos(y / 55.0));
    return {14000 + shade + noise, 16000 + shade / 2 + noise, 12000 - shade + noise};
}

/// A 24-megapixel DNG in a folder of its own.
struct Shot {
    explicit Shot(const CfaPattern& pattern)
        : path(TestDng{.width = 6000, .height = 4000, .pattern = pattern, .scene = Scenery}.Write(
              folder.filePath("shot.dng")))
    {}

    QTemporaryDir folder;
    QString path;
};

/// Runs `work`, which says whether it succeeded, and reports its time over that of LibRaw's own converter.
void TimeAgainstDcraw(benchmark::State& state, const Shot& shot, const std::function<bool()>& work)
{
    QElapsedTimer timer;
    double own = 0;
    double reference = 0;
    for (auto _ : state) {
        timer.start();
        const bool succeeded = work();
        const double seconds = static_cast<double>(timer.restart()) / 1000;
        if (!succeeded || QProcess::execute("dcraw_emu", {"-w", "-q", "3", "-6", "-T", shot.path}) != 0) {
            state.SkipWithError("a conversion failed");
            return;
        }
        reference += static_cast<double>(timer.elapsed()) / 1000;
        own += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["over_dcraw_emu"] = own / reference;
}

void DevelopToTiff(benchmark::State& state, const CfaPattern& pattern)
{
    SetRawPipelineEnabled(true);
    RegisterRawReader();
    const Shot shot(pattern);
    TimeAgainstDcraw(state, shot, [&] {
        std::shared_ptr<OVImageBuffer> image;
        return CreateImageIO2ForPath(shot.path)->ReadImage(image, QThread::idealThreadCount()).Succeeded() &&
               CreateImageIO2ForType(FileType::Tiff)
                   ->WriteImage(*image, shot.folder.filePath("out.tif"), {}, nullptr)
                   .Succeeded();
    });
}

/// The whole program in bulk mode, with a preset that changes nothing, so that the work is the develop and the file.
void BulkExport(benchmark::State& state, const CfaPattern& pattern)
{
    const Shot shot(pattern);
    const QString program = QCoreApplication::applicationDirPath() + "/../bin/velumine";
    const QString presets = shot.folder.filePath("presets");
    QDir().mkpath(presets);
    QFile preset(presets + "/Plain.f1s");
    if (!preset.open(QIODevice::WriteOnly) ||
        preset.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<setting set=\"Velumine 7\" filter=\"Velumine\" ovxml_version=\"1\">\n"
                     "<languages><lang locale=\"en_us\" name=\"Plain\" category=\"Bench\" desc=\"\"/></languages>\n"
                     "<parameters/>\n</setting>\n") < 0) {
        state.SkipWithError("cannot write the preset");
        return;
    }
    preset.close();
    const QString output = shot.folder.filePath("out");
    TimeAgainstDcraw(state, shot, [&] {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(program, {"-bulk=" + shot.path + ':' + presets + ':' + output});
        return run.waitForFinished(600'000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    });
}

/// Reading the sensor data in bands on every core, against LibRaw's own reading on one, from a file in the page cache;
/// both with the release of the memory, which comes before the next step of a develop as well.
void UnpackSensor(benchmark::State& state)
{
    const Shot shot(BayerTestPattern());
    QElapsedTimer timer;
    double banded = 0;
    double serial = 0;
    for (auto _ : state) {
        for (const int bands : {0, QThread::idealThreadCount()}) {
            timer.start();
            if (auto file = std::make_unique<RawFile>();
                !file->Open(shot.path) || !file->Unpack(bands) || !file->SensorData()) {
                state.SkipWithError("cannot unpack");
                return;
            }
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            (bands == 0 ? serial : banded) += seconds;
            if (bands != 0)
                state.SetIterationTime(seconds);
        }
    }
    state.counters["over_libraw"] = banded / serial;
}

BENCHMARK(UnpackSensor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BulkExport, Bayer, BayerTestPattern())->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(DevelopToTiff, Bayer, BayerTestPattern())
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DevelopToTiff, XTrans, XTransTestPattern())
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
