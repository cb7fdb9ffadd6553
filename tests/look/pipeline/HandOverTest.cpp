#include "LookPipelineFixture.h"

#include <mutex>

namespace {

/// What a render handed over: the pixels of each part as they were when it came, and how often each pixel came.
struct HandedOver {
    explicit HandedOver(const IntRect& rect) : pixels(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), rect)
    {
        pixels.Clear();
        times.assign(std::size_t(rect.Area()), 0);
    }

    void Take(const OVImageBuffer& part)
    {
        const std::lock_guard lock(mutex);
        for (int y = part.rect.top; y < part.rect.bottom; ++y) {
            std::copy_n(part.At<std::uint16_t>(part.rect.left, y), part.Width() * part.pixelStep,
                        pixels.At(part.rect.left, y));
            for (int x = part.rect.left; x < part.rect.right; ++x)
                ++times[std::size_t(y * pixels.Width() + x)];
        }
    }

    Picture pixels;
    std::vector<int> times;
    std::mutex mutex;
};

/// Every pixel of the output is handed over once, already as it ends up: whether the look is made of pixel steps
/// alone, reads its neighbours, blurs like a lens, or comes in several blocks or parts.
TEST_F(LookPipeline, HandsOverEveryPixelOnceAsItEndsUp)
{
    const Picture picture = MakePicture(700, 530);
    struct Case {
        const char* name;
        RenderJob job;
        int parts;
        std::uint64_t memory;
    };
    std::vector<Case> cases = {
        {"pixel steps", Job(picture, FilterMode::ColorFilm, {{Key::GrainStrength, 80.0}, {Key::Contrast, 30}}), 8,
         kAmpleMemory},
        {"pixel steps in blocks", Job(picture, FilterMode::BlackAndWhite, {{Key::VignetteAmount, 70}}), 3, 0},
        {"neighbours", BusyJob(picture, FilterMode::ColorFilm), 8, kAmpleMemory},
        {"neighbours in blocks", BusyJob(picture, FilterMode::BlackAndWhite), 2, 0},
        {"lens blur", Job(picture, FilterMode::ColorFilm, {{Key::EnableBokeh, true}, {Key::BokehAmount, 30}}), 4,
         kAmpleMemory},
    };
    // A source that falls short of the frame leaves the tiles below it to be rendered in part.
    RenderJob shortSource = Job(picture, FilterMode::ColorFilm, {{Key::GrainStrength, 80.0}});
    shortSource.source = std::make_shared<OVImageBuffer>(
        OVImageBuffer(*shortSource.source, {0, 0, picture.Width(), picture.Height() - 100}).Clone());
    cases.push_back({"a source short of the frame", shortSource, 8, kAmpleMemory});
    for (const Case& test : cases) {
        RenderJob job = test.job;
        HandedOver handed(picture.rect);
        job.partFinished = [&](const OVImageBuffer& part) { handed.Take(part); };
        const Picture output = Render(job, test.parts, test.memory);
        EXPECT_EQ(std::ranges::count(handed.times, 1), picture.rect.Area()) << test.name;
        EXPECT_EQ(LargestDifference(handed.pixels, output), 0) << test.name;
    }
}

} // namespace
