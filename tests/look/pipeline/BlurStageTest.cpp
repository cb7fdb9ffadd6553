#include "look/lensblur/FBMField.h"
#include "look/pipeline/BlurRenderStage.h"
#include "look/pipeline/LookPipelineFixture.h"

#include <gmock/gmock.h>

#include <mutex>

namespace {

/// Keeps every value it is given, from any thread.
class ProgressRecord final : public ProgressUpdateSink {
public:
    void SetProgress(double fraction) override
    {
        const std::lock_guard lock(m_mutex);
        values.push_back(fraction);
    }

    std::vector<double> values;

private:
    std::mutex m_mutex;
};

/// A value of linear light as a sample of the 16-bit store.
int Code(double value)
{
    return int(std::lround(value * kMaxValue15));
}

/// `v` between `lo` and `hi`, eased in and out.
float SmoothStep(float v, float lo, float hi)
{
    if (v < lo)
        return 0;
    if (v > hi)
        return 1;
    const float t = (v - lo) / (hi - lo);
    return t * t * (3 - 2 * t);
}

std::shared_ptr<OVImageBuffer> SelectAll(const IntRect& rect)
{
    SingleChannelImage<std::uint8_t> mask(rect);
    mask.Fill(255);
    return std::make_shared<OVImageBuffer>(mask);
}

/// A render of a picture as one block and one part, stage by stage up to the lens blur, which reports its progress on
/// a record of its own. The blurred planes are left in the look's record.
struct BlurRun {
    explicit BlurRun(RenderJob& job, int parts = 1)
    {
        job.params.SetValue(Key::InputOrientation, job.orientation);
        context.sourceRect = context.sourceRectCopy = job.sourceRect;
        context.regionRect = job.regionRect;
        context.imageRect = job.imageRect;
        context.targetRect = context.orientedTargetRect = context.scaledRegionRect = job.targetRect;
        context.selectionMask = job.selectionMask;
        context.params = &job.params;
        context.abortTester = &neverAborted;
        context.requestKind = job.requestKind;
        context.outputView =
            std::make_shared<OVImageBuffer>(job.source->organization, job.targetRect, job.source->bytesPerChannel);

        const RenderPipeline::StageList stages = pipeline.BuildStages(job.params);
        IntRect needed = job.targetRect;
        Vector2<int> clipSize = job.targetRect.Size();
        for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage)
            needed = (*stage)->InputRectFor(needed, context.scaledRegionRect, context, clipSize);
        context.inputView = std::make_shared<OVImageBuffer>(*job.source, needed.Intersection(job.source->rect));

        for (const auto& stage : stages) {
            const bool blur = dynamic_cast<BlurRenderStage*>(stage.get()) != nullptr;
            const auto sink =
                blur ? std::make_shared<ProgressRange>(&blurProgress, 0, 1) : std::make_shared<ProgressRange>();
            const RenderTaskList tasks = stage->CreateTasks(parts, context);
            for (const auto& task : tasks)
                task->SetProgressSink(sink);
            EXPECT_EQ(RunRenderTasks(tasks).code, OVResult::Success);
            if (blur)
                return;
        }
        ADD_FAILURE() << "no lens blur";
    }

    const LookRenderData& Data() const { return pipeline.LookData(); }

    DummyAbortTester neverAborted;
    VelumineRenderPipeline pipeline{0};
    RenderBlockContext context;
    ProgressRecord blurProgress;
};

using BlurStage = LookPipeline;

} // namespace

TEST_F(BlurStage, AnInvisibleBlurCopiesTheSourceOverAllOfTheBlursRange)
{
    // A diagonal of 50 pixels at amount 1 blurs by a fortieth of a pixel. Of the task: the preparation up to 0.05, the
    // kernels' 5 % of the blur's range, a third of the rest for each channel copied, with a selection too; then the
    // grain over its rows, when there is any.
    const Picture picture = MakePicture(40, 30);
    constexpr double kGrainStart = double(0.9F);
    for (const bool selection : {false, true}) {
        for (const int grain : {0, 1}) {
            RenderJob job = Job(picture, FilterMode::ColorFilm,
                                {{Key::BokehAmount, 1}, {Key::BokehGrainStrength, grain}, {Key::SmoothBlending, 100}});
            if (selection)
                job.selectionMask = SelectAll(picture.rect);
            BlurRun run(job);

            const double end = grain > 0 ? kGrainStart : 1;
            const double copies = 0.05 + 0.05 * (end - 0.05);
            std::vector<double> expected{0.005, 0.045, 0.05, copies};
            if (selection) {
                for (int channel = 1; channel <= 3; ++channel)
                    expected.push_back(copies + (end - copies) * channel / 3);
            } else {
                expected.push_back(end);
            }
            if (grain > 0) {
                for (int row = 0; row < 30; ++row)
                    expected.push_back(end + (1 - end) * row / 29);
            }
            expected.push_back(1);

            // Without a selection each channel has a task, side by side, each telling the same values in turn.
            const auto told = [&](const std::vector<double>& all) {
                std::vector<double> values;
                for (const double value : all) {
                    if (selection || std::ranges::find(values, value) == values.end())
                        values.push_back(value);
                }
                return values;
            };
            EXPECT_THAT(told(run.blurProgress.values), testing::Pointwise(testing::DoubleNear(1e-9), told(expected)))
                << "selection " << selection << ", grain " << grain;
        }
    }
}

TEST_F(BlurStage, ABlurredSelectionReportsItsConvolutionSofteningAndGrainInTurn)
{
    // The blur's range ends at 0.9 for the grain; of it, the convolution ends at 90 % and the softening takes the rest.
    RenderJob job = Job(MakePicture(40, 30), FilterMode::ColorFilm,
                        {{Key::BokehAmount, 100}, {Key::BokehGrainStrength, 50}, {Key::SmoothBlending, 100}});
    job.selectionMask = SelectAll(job.source->rect);
    BlurRun run(job);
    const std::vector<double>& values = run.blurProgress.values;
    ASSERT_THAT(values, testing::SizeIs(testing::Gt(40)));
    EXPECT_TRUE(std::ranges::is_sorted(values)) << testing::PrintToString(values);

    // The preparation, then 2.5 % and 5 % of the blur's range for the boost and the kernels.
    constexpr double kGrainStart = double(0.9F);
    const auto blur = [&](double share) { return 0.05 + (kGrainStart - 0.05) * share; };
    EXPECT_THAT(std::vector(values.begin(), values.begin() + 5),
                testing::Pointwise(testing::DoubleNear(1e-9),
                                   std::vector<double>{0.005, 0.045, 0.05, blur(0.025), blur(0.05)}));
    const double softeningStart = blur(0.9);
    const auto within = [&](double from, double to) {
        return std::ranges::count_if(values, [&](double v) { return v > from + 1e-9 && v < to - 1e-9; });
    };
    EXPECT_GT(within(0.05, softeningStart), 0);
    EXPECT_GT(within(softeningStart, kGrainStart), 0);
    EXPECT_EQ(within(kGrainStart, 1), 28); // The rows of grain between the first and the last.
    EXPECT_EQ(values.back(), 1);
}

TEST_F(BlurStage, AnInvisibleBlurLeavesTheSourceInLinearLightPremultiplied)
{
    // Every sample value of both depths, in each colour and in alpha, at the gamma of each colour space; a diagonal of
    // 287 pixels at amount 1 and the widest zoom blurs by less than a tenth of a pixel.
    const IntRect rect(0, 0, 256, 129);
    for (const int bytes : {2, 1}) {
        for (const bool alpha : {false, true}) {
            for (const auto& [space, gamma] : {std::pair{ColorSpaceId::ProPhotoRGB, 1.8}, {ColorSpaceId::SRGB, 2.2}}) {
                const auto source = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(alpha, space), rect, bytes);
                const int full = bytes == 2 ? kMaxValue15 : kMaxValue8;
                const auto sample = [&](int x, int y, int c) {
                    const int i = (y * rect.Width() + x) % (full + 1);
                    return std::array{i, full - i, i * 7 % (full + 1), (i * 13 + 5) % (full + 1)}[c];
                };
                for (int y = 0; y < rect.bottom; ++y) {
                    for (int x = 0; x < rect.right; ++x) {
                        for (int c = 0; c < source->organization.Channels(); ++c) {
                            if (bytes == 2)
                                source->At<std::uint16_t>(x, y)[c] = std::uint16_t(sample(x, y, c));
                            else
                                source->At<std::uint8_t>(x, y)[c] = std::uint8_t(sample(x, y, c));
                        }
                    }
                }
                RenderJob job;
                job.SetFrames(rect, rect);
                job.source = source;
                job.params.SetValue(Key::FilterMode, FilterMode::ColorFilm);
                job.params.SetValue(Key::BokehAmount, 1);
                job.params.SetValue(Key::BokehZoom, 100);
                const BlurRun run(job);
                const BlurredPlanes& planes = run.Data().blurChannelPlanes;
                ASSERT_EQ(planes.size(), std::size_t(alpha ? 4 : 3));

                int largest = 0;
                for (int y = 0; y < rect.bottom; ++y) {
                    for (int x = 0; x < rect.right; ++x) {
                        const auto linear = [&](int c) { return std::pow(sample(x, y, c) / double(full), gamma); };
                        const double a = alpha ? linear(3) : 1;
                        for (int c = 0; c < 3; ++c)
                            largest = std::max(largest, std::abs(Code((*planes[c])(x, y)) - Code(linear(c) * a)));
                        if (alpha)
                            largest = std::max(largest, std::abs(Code((*planes[3])(x, y)) - Code(a)));
                    }
                }
                EXPECT_LE(largest, 1) << bytes << " bytes, alpha " << alpha << ", gamma " << gamma;
            }
        }
    }
}

TEST_F(BlurStage, TheBlurSpreadsTheMirroredSourceOverTheApertureAfterTheBoost)
{
    // With no focus region every pixel takes the full radius: a round kernel, hard, creamy or hollow, over the source
    // in linear light, mirrored at the picture's edges, its highlights boosted where the picture's own pixels lie.
    struct Case {
        int creamy;
        bool alpha;
        int highlights; ///< The threshold and the boost.
    };
    for (const auto [creamy, alpha, highlights] : {Case{0, false, 0}, Case{40, true, 60}, Case{-40, true, 0}}) {
        const Picture picture = MakePicture(200, 120, alpha);
        RenderJob job = Job(picture, FilterMode::ColorFilm,
                            {{Key::BokehAmount, 100},
                             {Key::FocusRegions, "0"},
                             {Key::BokehCreamy, creamy},
                             {Key::HighlightSelectionThreshold, highlights},
                             {Key::HighlightBoostAmount, highlights}});
        const BlurRun run(job, 3);
        const BlurredPlanes& planes = run.Data().blurChannelPlanes;
        const int channels = alpha ? 4 : 3;
        ASSERT_EQ(int(planes.size()), channels);

        // The kernel of radius r, turned by the single sector's angle of a quarter turn, at the offsets from the
        // centre with positive y up.
        const float r = std::sqrt(200.F * 200.F + 120.F * 120.F) * 0.05F;
        const float cr = creamy > 0 ? float(creamy) * 0.01F : 0;
        const float hollow = creamy < 0 ? float(-creamy) * 0.01F : 0;
        const float angle = 1.5707964F;
        const Vector2<int> reach = KernelBoundingSize(r, 1, cr, 1, angle);
        std::vector<std::tuple<int, int, float>> kernel;
        float sum = 0;
        for (int y = -reach.y; y <= reach.y; ++y) {
            for (int x = -reach.x; x <= reach.x; ++x) {
                const float px = float(x) + 0.0001F;
                const float py = float(y) + 0.0001F;
                const float u = px * std::cos(angle) + py * std::sin(angle);
                const float w = -px * std::sin(angle) + py * std::cos(angle);
                const float rho = std::sqrt(u * u + w * w);
                const float weight =
                    1 - SmoothStep(rho, (1 - cr - 0.0000001F) * r, (cr + 1 + 0.0000001F) * r) -
                    hollow * (1 - SmoothStep(rho, (r - 1) * (hollow - 2 * cr - 0.0000001F), (r - 1) * hollow));
                kernel.emplace_back(x, y, weight);
                sum += weight;
            }
        }

        const float threshold = 1 - float(highlights) * 0.01F * float(highlights) * 0.01F;
        const float boost = 1 + 20 * float(highlights) * 0.01F * float(highlights) * 0.01F;
        const auto linear = [&](int x, int y, int c) {
            const Vector2<int> p = picture.rect.ReflectInside<int>({x, y});
            const auto value = [&](int k) { return std::pow(float(picture.At(p.x, p.y)[k]) / 32768.F, 1.8F); };
            const float a = alpha ? value(3) : 1;
            return c == 3 ? a : value(c) * a;
        };
        const auto boosted = [&](int x, int y, int c) {
            const float v = linear(x, y, c);
            if (highlights == 0 || c == 3 || !picture.rect.Contains(x, y))
                return v;
            const float u = 0.299F * linear(x, y, 0) + 0.587F * linear(x, y, 1) + 0.114F * linear(x, y, 2);
            const float lo = threshold - 0.025F;
            const float hi = threshold + 0.025F;
            const float ramp = (u - hi) / 0.05F;
            const float weight = u < lo ? 0 : u >= hi ? 1 : (1 - ramp * ramp) * (1 - ramp * ramp);
            return v + weight * (v * boost - v);
        };

        int largest = 0;
        for (int y = 0; y < 120; y += 3) {
            for (int x = 0; x < 200; x += 3) {
                for (int c = 0; c < channels; ++c) {
                    double blurred = 0;
                    for (const auto& [kx, ky, weight] : kernel) {
                        if (weight != 0)
                            blurred += weight / sum * boosted(x - kx, y + ky, c);
                    }
                    largest =
                        std::max(largest, std::abs(Code((*planes[c])(x, y)) - Code(std::clamp(blurred, 0.0, 1.0))));
                }
            }
        }
        EXPECT_LE(largest, 1) << "creamy " << creamy << ", highlights " << highlights;
    }
}

TEST_F(BlurStage, GrainIsAddedInGammaEncodedValuesWhereTheBlurIsFull)
{
    // No focus region: all of the picture takes the full radius of 18 pixels, well beyond half the grain's size, and
    // a flat picture stays flat under the blur.
    Picture flat(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), {0, 0, 300, 200});
    flat.Fill(16000);
    for (const int size : {0, 50, 100}) {
        RenderJob job = Job(flat, FilterMode::ColorFilm,
                            {{Key::BokehAmount, 100},
                             {Key::FocusRegions, "0"},
                             {Key::BokehGrainStrength, 60},
                             {Key::BokehGrainSize, size}});
        const BlurRun run(job, 2);
        const BlurredPlanes& planes = run.Data().blurChannelPlanes;

        const float diagonal = std::sqrt(300.F * 300.F + 200.F * 200.F);
        const float reach = (float(size) * 0.01F * 0.9F + 0.1F) * diagonal * 0.005F;
        const float amplitude = 0.6F * 0.2F * std::min(1.F, reach);
        const float scale = std::max(1.F, reach);
        const FBMField field({.seed = GetParamInt(job.params, Key::RandomSeed),
                              .cellSize = {scale, scale},
                              .amplitude = amplitude,
                              .quinticFade = true},
                             0.65F);
        const float gamma = 1.8F;
        const float source = std::pow(16000.F / 32768.F, gamma);
        int largest = 0;
        int grainy = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                const float grain = std::clamp(field.Sample({float(x), float(y)}), -amplitude, amplitude);
                const float expected = std::pow(std::max(0.F, std::pow(source, 1 / gamma) + grain), gamma);
                grainy += Code(expected) != Code(source);
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(Code((*planes[c])(x, y)) - Code(expected)));
            }
        }
        EXPECT_LE(largest, 1) << size;
        EXPECT_GT(grainy, 300 * 200 / 2) << size;
    }
}
