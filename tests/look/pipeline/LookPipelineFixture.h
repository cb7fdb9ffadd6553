/*
 * Supplies the pictures, jobs and comparison that the pipeline tests share. A test makes a
 * picture, turns it into a job with `Job` or `BusyJob`, renders it with `Render`, or with `Run`
 * when it wants the result code or its own job filled in, and measures the outcome with
 * `LargestDifference`. A new pipeline is built for each run, so no stages pass from one render to
 * the next.
 */
#pragma once

#include "FrameworkLib/render/RenderDriver.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/LookTest.h"

#include <gtest/gtest.h>

using Picture = Image<std::uint16_t>;
using Values = std::initializer_list<std::pair<FourCC, QVariant>>;

inline constexpr FourCC kModes[] = {FilterMode::ColorFilm, FilterMode::BlackAndWhite};
// The shift is done in 64 bits; 8 << 30 would overflow an int.
inline constexpr std::uint64_t kAmpleMemory = std::uint64_t{8} << 30;

/// Colour ramps with fine detail and a neutral band.
inline Picture MakePicture(int width, int height, bool alpha = false)
{
    Picture picture(PixelOrganization::RGB(alpha, ColorSpaceId::ProPhotoRGB), {0, 0, width, height});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red rises to the right, green downwards, blue jumps about between 0 and 32768, and
            // alpha steps through 0, 8192 and on to 32768 every five columns. At x = 350 of 700
            // red is 16384.
            const std::array samples{x * 32768 / width, y * 32768 / height, (x * 977 + y * 331) % 32769, x % 5 * 8192};
            std::copy_n(samples.begin(), picture.pixelStep, picture.At(x, y));
            // Written after the copy: every sixteenth row turns grey at the level of red, and
            // alpha keeps its steps.
            if (y % 16 == 0)
                std::fill_n(picture.At(x, y), 3, samples[0]);
        }
    }
    return picture;
}

inline int LargestDifference(const Picture& a, const Picture& b)
{
    int largest = 0;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        // Covers all channels, alpha included. `b` must cover the rectangle of `a` with as many
        // channels; it may be larger, so a rendered region can be compared with the whole picture.
        // An empty `a` gives 0.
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
        // The mode goes in first and the values in their order, so a value may replace the mode,
        // and the later of two equal keys wins.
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
        // The job is a copy, so the caller's part count and output stay as they were. Its source
        // and output pointers still lead to the same buffers.
        job.partCount = parts;
        EXPECT_EQ(Run(job, memory, millisecond).code, OVResult::Success);
        return Picture(*job.output);
    }
};
