#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// What a folder scan does for each new file, for a 24-megapixel DNG with margins, whose size the raw reader gives,
/// over the same for a JPEG of the same size, whose size the metadata gives.
void ParseRawFile(benchmark::State& state)
{
    RegisterRawReader();
    const QTemporaryDir folder;
    const QString raw = TestDng{.width = 6000, .height = 4000, .margins = {32, 24}}.Write(folder.filePath("a.dng"));
    const QString jpeg = folder.filePath("a.jpg");
    const OVImageBuffer picture(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 6000, 4000}, 1);
    CreateImageIO2ForType(FileType::Jpeg)->WriteImage(picture, jpeg, {}, nullptr);

    QElapsedTimer timer;
    double own = 0;
    double reference = 0;
    for ([[maybe_unused]] auto pass : state) {
        timer.start();
        ImageMediaItem rawItem(raw);
        const bool parsed = MetaDataIO::ParseInto(rawItem);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.start();
        ImageMediaItem jpegItem(jpeg);
        if (!parsed || !MetaDataIO::ParseInto(jpegItem) || rawItem.GetFilePixelSize() != QSize(6000, 4000)) {
            state.SkipWithError("a parse failed");
            return;
        }
        reference += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        own += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["over_jpeg"] = own / reference;
}

BENCHMARK(ParseRawFile)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
