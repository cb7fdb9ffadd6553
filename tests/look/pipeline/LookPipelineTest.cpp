#include "look/pipeline/VelumineRenderPipeline.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/render/FilterRender.h"
#include "support/LookTest.h"

#include <gtest/gtest.h>

namespace {

using Picture = Image<std::uint16_t>;
using Values = std::initializer_list<std::pair<FourCC, QVariant>>;

constexpr FourCC kModes[] = {FilterMode::ColorFilm, FilterMode::BlackAndWhite};
constexpr std::uint64_t kAmpleMemory = std::uint64_t{8} << 30;

/// Colour ramps with fine detail and a neutral band.
Picture MakePicture(int width, int height, bool alpha = false)
{
    Picture picture(PixelOrganization::RGB(alpha, ColorSpaceId::ProPhotoRGB), {0, 0, width, height});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::array samples{x * 32768 / width, y * 32768 / height, (x * 977 + y * 331) % 32769, x % 5 * 8192};
            std::copy_n(samples.begin(), picture.pixelStep, picture.At(x, y));
            if (y % 16 == 0)
                std::fill_n(picture.At(x, y), 3, samples[0]);
        }
    }
    return picture;
}

int LargestDifference(const Picture& a, const Picture& b)
{
    int largest = 0;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        for (int i = 0; i < a.Width() * a.pixelStep; ++i)
            largest = std::max(largest, std::abs(a.At(a.rect.left, y)[i] - b.At(a.rect.left, y)[i]));
    }
    return largest;
}

class LookPipeline : public LookTest {
protected:
    static RenderJob Job(const Picture& picture, FourCC mode, Values values = {})
    {
        RenderJob job;
        job.SetFrames(picture.rect, picture.rect);
        job.source = std::make_shared<OVImageBuffer>(picture);
        job.params.SetValue(Key::FilterMode, mode);
        for (const auto& [key, value] : values)
            job.params.SetValue(key, value);
        return job;
    }

    /// A job in which every operation has work to do.
    static RenderJob BusyJob(const Picture& picture, FourCC mode)
    {
        RenderJob job =
            Job(picture, mode, {{Key::EnableStrip1, true}, {Key::EnableStrip2, true}, {Key::Exposure, -0.5}});
        for (const FourCC key :
             {Key::Clarity, Key::Shadows, Key::Highlights, Key::Contrast, Key::Vibrance, Key::BasicSaturation,
              Key::FilterDensity, Key::RedSaturation, Key::Ink1Strength, Key::VignetteAmount, Key::BlurOpacity,
              Key::BlurLens, Key::SharpenAmount, Key::GrainStrength, Key::InfraredColorContrast, Key::HalationOpacity,
              Key::OutputIntensity})
            job.params.SetValue(key, 40);
        return job;
    }

    static OVResult Run(RenderJob& job, std::uint64_t memory = kAmpleMemory, int millisecond = 0)
    {
        VelumineRenderPipeline pipeline(millisecond, memory);
        return RenderInBlocks(job, pipeline);
    }

    static Picture Render(RenderJob job, int parts = 1, std::uint64_t memory = kAmpleMemory, int millisecond = 0)
    {
        job.partCount = parts;
        EXPECT_EQ(Run(job, memory, millisecond).code, OVResult::Success);
        return Picture(*job.output);
    }
};

TEST_F(LookPipeline, DefaultColorFilmLeavesThePictureAsItIs)
{
    const Picture picture = MakePicture(70, 50, true);
    EXPECT_LE(LargestDifference(Render(Job(picture, FilterMode::ColorFilm)), picture), 1);
}

TEST_F(LookPipeline, GrainAndDistortedVignetteJoinAcrossTilesBlocksAndRegions)
{
    const Picture picture = MakePicture(700, 530);
    for (const FourCC mode : kModes) {
        RenderJob job = Job(picture, mode,
                            {{Key::GrainStrength, 80.0}, {Key::VignetteAmount, 70}, {Key::VignetteDistortionSize, 5}});
        const Picture whole = Render(job);
        EXPECT_EQ(LargestDifference(Render(job, 8), whole), 0);
        EXPECT_EQ(LargestDifference(Render(job, 3, 0), whole), 0);
        EXPECT_GT(LargestDifference(Render(job, 1, kAmpleMemory, 1), whole), 1000);

        job.regionRect = {333, 101, 450, 170};
        EXPECT_EQ(LargestDifference(Render(job, 2), whole), 0);
    }
}

TEST_F(LookPipeline, TheMarginHidesTileEdgesFromBlurs)
{
    const Picture picture = MakePicture(400, 300);
    for (const FourCC mode : kModes) {
        const RenderJob job = Job(picture, mode,
                                  {{Key::SharpenAmount, 30.0},
                                   {Key::SharpenRadius, 100.0},
                                   {Key::HalationOpacity, 50},
                                   {Key::OutputIntensity, 80}});
        EXPECT_LE(LargestDifference(Render(job, 8), Render(job)), 8);
    }
}

TEST_F(LookPipeline, OutputIntensityBlendsBackToThePictureOrItsPlainGrey)
{
    const Picture picture = MakePicture(70, 50);
    const auto render = [&](FourCC mode, int intensity) {
        return Render(Job(picture, mode,
                          {{Key::OutputIntensity, intensity},
                           {Key::VignetteAmount, 90},
                           {Key::GrainStrength, 50.0},
                           {Key::Ink1Strength, 50}}));
    };
    EXPECT_EQ(LargestDifference(render(FilterMode::ColorFilm, -20), picture), 0);
    EXPECT_LE(LargestDifference(render(FilterMode::BlackAndWhite, 0), Render(Job(picture, FilterMode::BlackAndWhite))),
              1);
    for (const FourCC mode : kModes)
        EXPECT_EQ(LargestDifference(render(mode, 150), render(mode, 100)), 0);

    const int full = LargestDifference(render(FilterMode::ColorFilm, 100), picture);
    EXPECT_NEAR(LargestDifference(render(FilterMode::ColorFilm, 50), picture), full / 2, 2);
}

TEST_F(LookPipeline, ThePreferenceSwitchesGrainOff)
{
    const Picture picture = MakePicture(70, 50);
    Pref::DisableGrain.Set(true);
    const Picture result = Render(Job(picture, FilterMode::ColorFilm, {{Key::GrainStrength, 80.0}}));
    Pref::DisableGrain.Remove();
    EXPECT_LE(LargestDifference(result, picture), 1);
}

TEST_F(LookPipeline, ALensBlurDisplayModeSkipsTheLookInPreviewsOnly)
{
    const Picture picture = MakePicture(70, 50);
    RenderJob job =
        Job(picture, FilterMode::BlackAndWhite, {{Key::BokehPreviewMode, CodeToInt(BokehPreviewMode::DepthMap)}});
    EXPECT_GT(LargestDifference(Render(job), picture), 1000);
    job.requestKind = 2;
    EXPECT_EQ(LargestDifference(Render(job), picture), 0);
}

TEST_F(LookPipeline, AnUnknownModeOrAGreySourceFails)
{
    SetRenderPipelineFactory(CreateLookPipeline);
    const Picture picture = MakePicture(8, 8);
    EXPECT_TRUE(RenderFilterImage(Job(picture, FilterMode::ColorFilm), picture.rect));
    EXPECT_FALSE(RenderFilterImage(Job(picture, FourCC("what")), picture.rect));
    EXPECT_FALSE(
        RenderFilterImage(Job({PixelOrganization::Gray(), picture.rect}, FilterMode::ColorFilm), picture.rect));
}

TEST_F(LookPipeline, ACancelledRenderStopsAtTheNextCheckAndChecksEveryRow)
{
    struct Fuse : ProgressAbortDelegate {
        explicit Fuse(int checks) : left(checks) {}
        bool IsAborted() const override { return --left < 0; }
        mutable int left;
    };
    const Picture picture = MakePicture(60, 200);
    for (const int checks : {0, 30, 200, 800}) {
        RenderJob job = BusyJob(picture, FilterMode::ColorFilm);
        const auto fuse = std::make_shared<Fuse>(checks);
        job.delegate = fuse;
        EXPECT_EQ(Run(job).code, OVResult::Aborted);
        EXPECT_EQ(fuse->left, -1);
    }
}

TEST_F(LookPipeline, PicturesOfAFewPixelsRender)
{
    for (const FourCC mode : kModes) {
        for (const auto& [width, height] : {std::pair(1, 1), {1, 9}, {9, 1}, {3, 4}, {513, 33}})
            EXPECT_EQ(Render(BusyJob(MakePicture(width, height, true), mode), 8).Width(), width);
    }
}

TEST_F(LookPipeline, AnyValueThatAFileCanHoldRendersOrFailsWithACode)
{
    const QVariant hostile[] = {std::numeric_limits<int>::max(),
                                std::numeric_limits<int>::min(),
                                -100,
                                1e300,
                                -1e300,
                                double(NAN),
                                "1e39 nan",
                                "RGBCurve: 3 nan 1e38 0 0 0 1e38 0 -1e38 1 inf",
                                QVariantMap()};
    const Picture picture = MakePicture(19, 6, true);
    for (const FourCC mode : kModes) {
        for (const auto& [key, definition] : ParameterRegistry::Definitions()) {
            for (const QVariant& value : hostile) {
                RenderJob job = BusyJob(picture, mode);
                job.params.SetValue(Key::Exposure, 0);
                job.params.SetValue(key, value);

                const int code = Run(job).code;
                const int mayFailWith = key == Key::FilterMode ? OVResult::Failure : OVResult::OutOfMemory;
                ASSERT_TRUE(code == OVResult::Success || code == mayFailWith) << key.ToString().toStdString();
            }
        }
    }
}

} // namespace
