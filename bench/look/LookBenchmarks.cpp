// Each operation as the only change to the default look, and the full looks. "copy" is the reference: a render whose
// look is switched off, which only loads and stores the pixels. The lens blur is measured against "codec_floor":
// decoding and encoding one full-size JPEG file.

#include "FrameworkLib/imageio/JpegCodec.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/render/FilterRender.h"
#include "look/filter/VelumineFilter.h"
#include "look/overlay/TextureSource.h"
#include "look/pipeline/VelumineRenderPipeline.h"

#include <QThread>

#include <benchmark/benchmark.h>

#include <map>
#include <mutex>
#include <random>

namespace {

using Values = std::vector<std::pair<FourCC, QVariant>>;

constexpr IntRect kFullSize(0, 0, 6000, 4000);
// About 2 megapixels, in the same 3:2 shape as the full size.
constexpr IntRect kPreviewSize(0, 0, 1732, 1155);

/// Colour ramps with a little noise, which exercise look-up tables about as a photograph does.
std::shared_ptr<OVImageBuffer> MakePicture(const IntRect& rect)
{
    Image<std::uint16_t> picture(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), rect);
    // Seeded by default, so every run renders the same noise.
    std::minstd_rand random;
    for (int y = 0; y < rect.bottom; ++y) {
        for (int x = 0; x < rect.right; ++x) {
            // Each ramp stays below 30000 and the noise adds at most 1999, so a sample stays below
            // 32000, within the 32768 that the textures below use as their full value. The third
            // ramp starts again every 3000 pixels along x + y. The largest product, 5999 * 30000,
            // still fits an int.
            const std::array ramps{x * 30000 / rect.right, y * 30000 / rect.bottom, (x + y) * 10 % 30000};
            std::ranges::transform(ramps, picture.At(x, y), [&](int v) { return v + random() % 2000; });
        }
    }
    return std::make_shared<OVImageBuffer>(picture);
}

void RenderLook(benchmark::State& state, const Values& values, const IntRect& size, int parts)
{
    // Made on the first call and kept until the process ends, as this function is called many
    // times. The factory is set before the filter is made.
    static const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    SetRenderPipelineFactory(CreateLookPipeline);

    RenderJob job;
    job.partCount = parts;
    // The first frame stays 6000 x 4000 for a preview too, while the source and the rendered
    // rectangle shrink to the preview size.
    job.SetFrames(kFullSize, size);
    job.source = MakePicture(size);
    // Set in list order, so a key that is listed twice ends on its later value: bare + curve sets
    // EnableToneCurve to false, then to true.
    for (const auto& [key, value] : values)
        job.params.SetValue(key, value);

    // The picture and the parameters are ready by now, so a pass times the render alone.
    for ([[maybe_unused]] auto pass : state) {
        if (!RenderFilterImage(job, size))
            state.SkipWithError("The render failed.");
    }
    // Megapixels per second: the library multiplies the value by the passes and divides by the
    // time, so 24 megapixels in half a second a pass read as 48.
    state.counters["Mpx"] = {double(size.Area()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate};
}

void DecodeAndEncodeJpeg(benchmark::State& state)
{
    constexpr int kQuality = 92;
    const Image<std::uint16_t> picture(*MakePicture(kFullSize));
    Image<std::uint8_t> bytes(picture.organization, kFullSize);
    for (int y = 0; y < kFullSize.bottom; ++y)
        std::ranges::transform(picture.Row(y), bytes.Row(y).begin(), SampleToByte<std::uint16_t>);
    // This first encoding only provides the input of the loop. Each pass then decodes it and
    // encodes the result again, all in memory, so no disk time counts.
    QByteArray file;
    EncodeImageBufferToJpeg(bytes, file, kQuality);

    for ([[maybe_unused]] auto pass : state) {
        std::shared_ptr<OVImageBuffer> decoded;
        DecodeJpegFromMemory(file, decoded, ImageIO2::kFullSize, ImageIO2::kFullSize, nullptr);
        QByteArray encoded;
        EncodeImageBufferToJpeg(*decoded, encoded, kQuality);
    }
}

/// Made-up textures at whatever size is asked for: a busy one, "/busy", and one with alpha, "/frame". Each is made
/// once, as the media cache keeps what it has read.
void UseMadeUpTextures()
{
    SetTextureSource([](const QString& path, QSize size, const MediaParams&, int) {
        static std::mutex mutex;
        static std::map<std::pair<QString, std::pair<int, int>>, std::shared_ptr<OVImageBuffer>> made;
        // Held while a texture is made as well, so threads that ask for the same one wait for it
        // instead of making it twice.
        const std::lock_guard lock(mutex);
        // A new key inserts an empty pointer, which is filled in below. The size is part of the
        // key, so the preview and the full size keep separate textures. The media parameters and
        // the last argument play no part.
        std::shared_ptr<OVImageBuffer>& kept = made[{path, {size.width(), size.height()}}];
        if (kept)
            return kept;
        const bool frame = path == "/frame";
        const IntRect rect(0, 0, size.width(), size.height());
        Image<std::uint16_t> texture(PixelOrganization::RGB(frame), rect);
        for (int y = 0; y < rect.bottom; ++y) {
            for (int x = 0; x < rect.right; ++x) {
                // The first three samples run from 0 to 32768. The fourth is full in the 40
                // leftmost columns and the 40 top rows and zero elsewhere, which makes a border on
                // two sides.
                const std::array samples{x * 977 % 32769, y * 331 % 32769, (x + y) * 97 % 32769,
                                         x < 40 || y < 40 ? 32768 : 0};
                // Copies as many samples as a pixel has, so the fourth is used only by the texture
                // with alpha.
                std::copy_n(samples.begin(), texture.pixelStep, texture.At(x, y));
            }
        }
        kept = std::make_shared<OVImageBuffer>(texture);
        return kept;
    });
}

/// A layer text of an overlay file, as the panel writes it.
QString OverlayLayer(const QString& file, const QString& opacity)
{
    // The separators go in after the file and opacity, so a space in either would split it into
    // two fields. "/busy" at "0.7" begins "/busy*^*0*^*0*^*0.7*^*1".
    return QString("%1 0 0 %2 1 0 0 0 0 0 1 0 1").arg(file, opacity).replace(' ', "*^*");
}

Values operator+(Values a, const Values& b)
{
    // The right-hand values go last and so override those on the left when a look is rendered.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool RegisterLookBenchmarks()
{
    // Switches both off, so that an operation's time holds neither unless its own values switch
    // one on again, as "curve" and "filter" do.
    const Values bare{{Key::EnableToneCurve, false}, {Key::EnableColorFilter, false}};
    const Values blackAndWhite{{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)}};
    const Values curve{{Key::EnableToneCurve, true},
                       {Key::CurveRgb, "RGBCurve: 4 0 0 0 0 0 0.03 0.25 0.2 0.75 0.82 1 0.98"}};
    const Values inks{{Key::EnableToneCurve, true}, {Key::Ink1Strength, 20}, {Key::Ink2Strength, 20}};
    const Values grain{{Key::GrainStrength, 60.0}};

    const std::pair<std::string, Values> operations[] = {
        {"copy", {}},
        {"clarity", {{Key::Clarity, 50}}},
        {"shadows", {{Key::Shadows, 50}}},
        {"contrast", {{Key::Contrast, 15}}},
        {"exposure", {{Key::Exposure, 1.0}}},
        {"vibrance", {{Key::Vibrance, 50}}},
        {"saturation", {{Key::BasicSaturation, 50}}},
        {"vignette", {{Key::VignetteAmount, 40}}},
        {"strips", {{Key::EnableStrip1, true}, {Key::EnableStrip2, true}, {Key::EnableStrip3, true}}},
        {"curve", curve},
        {"filter", {{Key::EnableColorFilter, true}, {Key::FilterDensity, 30}}},
        {"hue_saturation", {{Key::EnableColorFilter, true}, {Key::RedSaturation, 30}}},
        {"toning", inks},
        {"infrared", {{Key::InfraredColorContrast, 50}}},
        {"halation", {{Key::HalationOpacity, 50}}},
        {"soft_focus", {{Key::BlurOpacity, 50}}},
        {"sharpen", {{Key::SharpenAmount, 50.0}}},
        {"grain", grain},
        {"gray", blackAndWhite},
        {"gray_toning", blackAndWhite + inks},
        {"gray_grain", blackAndWhite + grain},
        {"overlays",
         {{Key::LightLeakLayer, OverlayLayer("/busy", "0.7")},
          {Key::TexturesLayer, OverlayLayer("/busy", "0.5")},
          {Key::BorderLayer, OverlayLayer("/frame", "1")}}}};
    // The overlay layers name "/busy" and "/frame", which this source makes up, so it has to be in
    // place before a benchmark runs.
    UseMadeUpTextures();
    for (const auto& [name, values] : operations) {
        // One part each, so that the figures compare the operations' work and not how well it
        // spreads over threads.
        benchmark::RegisterBenchmark(("one_core/" + name).c_str(), RenderLook, bare + values, kPreviewSize, 1)
            ->Unit(benchmark::kMillisecond);
    }

    // Built without bare, so whatever it does not set, the colour filter among it, stays as the
    // default look has it.
    const Values full =
        curve + inks + grain + Values{{Key::Contrast, 15}, {Key::MasterSaturation, -10}, {Key::VignetteAmount, 40}};
    // The looks below extend this one; "lens_blur_full" lists BokehAmount twice and renders with
    // 100, not 30.
    const Values lensBlur = bare + Values{{Key::BokehAmount, 30}};
    const std::pair<std::string, Values> looks[] = {
        {"copy", bare},
        {"lens_blur", lensBlur},
        {"lens_blur_heart", lensBlur + Values{{Key::ApertureShape, "Internal&Heart"}}},
        {"lens_blur_grain", lensBlur + Values{{Key::BokehGrainStrength, 50}}},
        {"lens_blur_zoom", lensBlur + Values{{Key::BokehZoom, 100}}},
        {"lens_blur_full", lensBlur + Values{{Key::BokehAmount, 100}}},
        {"color_film", full},
        {"black_and_white", full + blackAndWhite},
        {"with_focus", full + Values{{Key::Clarity, 50}, {Key::SharpenAmount, 50.0}, {Key::HalationOpacity, 50}}}};
    // Registers the nine looks at both sizes, under names such as "24mp/color_film".
    for (const auto& [prefix, size] : {std::pair("preview/", kPreviewSize), {"24mp/", kFullSize}}) {
        for (const auto& [name, values] : looks) {
            // These renders are split into a part for each thread the machine offers. The elapsed
            // time is therefore the measure, and the processor time is taken over the whole
            // process, since the calling thread's alone would miss the work of the others.
            benchmark::RegisterBenchmark((prefix + name).c_str(), RenderLook, values, size, QThread::idealThreadCount())
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("codec_floor", DecodeAndEncodeJpeg)->Unit(benchmark::kMillisecond);
    return true;
}

// Its initialisation does the registering before main starts, so the benchmarks are known when
// main runs them. The function returns a value only so that it can initialise this constant.
[[maybe_unused]] const bool kRegistered = RegisterLookBenchmarks();

} // namespace
