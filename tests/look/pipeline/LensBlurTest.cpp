/*
 * Renders two-tone pictures and colour ramps with the lens blur on, and compares each result with
 * its source, with known light values or with the same job rendered another way. `BlurJob` builds
 * on the fixture's `Job`, and `Render` or `Run` carries the job out. Two cuts of one job may
 * differ by `kLeftOut`, because each part draws its own boxes, whereas areas that stay in focus or
 * are selected have to keep their values almost exactly.
 */
#include "look/pipeline/LookPipelineFixture.h"
#include "ovlib/resample/ScaleImage.h"

namespace {

constexpr int kWhite = kMaxValue15;
// Tiny beside the fixture's default of 8 << 30, so that a render given this budget is cut into
// several blocks.
constexpr std::uint64_t kScarceMemory = 1 << 20;

/// What a pixel may lack of its full blur: of a level or a sector, it takes nothing when it takes less than 0.001 and
/// lies outside the box of those that take more. Each part of a block draws its own boxes.
constexpr int kLeftOut = kWhite / 500;

/// Grey: `left` in the left half, `right` in the right.
Picture MakeHalves(int width, int height, int left, int right)
{
    Picture picture(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, width, height});
    // The whole picture is filled first and the right part painted over it. With an odd width the
    // middle column goes to the right: a width of 5 puts the edge at x = 2.
    picture.Fill(left);
    picture.Fill(right, {width / 2, 0, width, height});
    return picture;
}

std::shared_ptr<OVImageBuffer> SelectLeftHalf(const IntRect& rect)
{
    // The mask itself ends at the middle of the picture, and what lies beyond it counts as not
    // selected. A picture one pixel wide gets an empty mask, because 1 / 2 is 0.
    SingleChannelImage<std::uint8_t> mask({0, 0, rect.Width() / 2, rect.Height()});
    mask.Fill(255);
    return std::make_shared<OVImageBuffer>(mask);
}

class LensBlur : public LookPipeline {
protected:
    static RenderJob BlurJob(const Picture& picture, Values values = {})
    {
        RenderJob job = Job(picture, FilterMode::ColorFilm, values);
        // Asked after the caller's values are in, so a test's own amount, such as 8, stands.
        // `EnableBokeh` is not set here, so the tests rely on its default.
        if (!job.params.Contains(Key::BokehAmount))
            job.params.SetValue(Key::BokehAmount, 100);
        return job;
    }
};

TEST_F(LensBlur, AveragesInLinearLightAndLeavesFlatAreasFlat)
{
    // With the focus regions set to "0" the middle of the picture blurs too, which by default
    // stays sharp.
    const Picture blurred = Render(BlurJob(MakeHalves(300, 200, 0, kWhite), {{Key::FocusRegions, "0"}}));
    // Undoes the 2.2 power of the stored values. Pixels 149 and 150 straddle the edge, so their
    // light averages 0.5; had the blur averaged the stored values, both would hold about half of
    // white, which is only 0.22 in linear light.
    const auto linear = [&](int x) { return std::pow(*blurred.At(x, 0) / double(kWhite), 2.2); };
    EXPECT_NEAR((linear(149) + linear(150)) / 2, 0.5, 0.001);

    // The radius is 18 pixels, with a soft edge out to 19.8.
    EXPECT_GT(linear(134), 0.01);
    // The white half begins at x = 150. The centre of pixel 134 is 15.5 pixels away and catches
    // some of it, that of pixel 129 is 20.5 pixels away, past the soft edge.
    EXPECT_LT(linear(129), 1e-6);

    const Picture flat = MakeHalves(300, 200, 20000, 20000);
    // A kernel whose weights were not evened out under zoom and twist would brighten or darken a
    // flat picture.
    EXPECT_LE(LargestDifference(Render(BlurJob(flat, {{Key::BokehZoom, 60}, {Key::BokehTwist, 30}})), flat), kLeftOut);
}

TEST_F(LensBlur, KeepsTheFocusRegionSharpAndTransparentColorsOut)
{
    const Picture picture = MakePicture(300, 200);
    const Picture blurred = Render(BlurJob(picture));
    // The comparison runs over the rectangle of its first argument, so cropping the blurred
    // picture limits it to the 50 x 50 pixels in the centre.
    EXPECT_LE(LargestDifference(Picture(blurred, {125, 75, 175, 125}), picture), 1);
    EXPECT_GT(LargestDifference(Picture(blurred, {0, 0, 40, 40}), picture), 5000);

    Picture cutOut(PixelOrganization::RGB(true, ColorSpaceId::SRGB), picture.rect);
    // Full red under an alpha of zero, then an opaque green strip 30 pixels wide. Colours must be
    // weighted by alpha: column 33 takes its green undimmed from the strip and only part of its
    // opacity, while red must not show there.
    cutOut.FillWithPixel(Pixel<std::uint16_t>(cutOut.organization, {kWhite, 0, 0, 0}), cutOut.rect);
    cutOut.FillWithPixel(Pixel<std::uint16_t>(cutOut.organization, {0, 20000, 0, kWhite}), {0, 0, 30, 200});
    const Picture spread = Render(BlurJob(cutOut));
    EXPECT_LT(spread.At(33, 0)[0], 100);
    EXPECT_NEAR(spread.At(33, 0)[1], 20000, 2);
    EXPECT_GT(spread.At(33, 0)[3], 1000);
}

TEST_F(LensBlur, DoesNotDependOnPartsBlocksOrTheRegionAskedFor)
{
    RenderJob job = BlurJob(MakePicture(700, 90), {{Key::BokehZoom, 30}, {Key::BokehGrainStrength, 50}});
    const Picture whole = Render(job);
    EXPECT_LE(LargestDifference(Render(job, 7, kScarceMemory), whole), kLeftOut);

    // Only the region is rendered, yet its pixels keep their place in the picture. Grain and zoom
    // therefore have to follow picture coordinates, not those of the region.
    job.regionRect = {500, 20, 640, 70};
    EXPECT_LE(LargestDifference(Render(job, 3), whole), kLeftOut);
}

TEST_F(LensBlur, TheStrongestSettingsBlurAlikeInAnyParts)
{
    // Kernels that reach some 160 pixels, far beyond the blocks of scarce memory.
    const Picture picture = MakePicture(700, 250);
    for (const bool selection : {false, true}) {
        RenderJob job = BlurJob(picture, {{Key::BokehZoom, 100}, {Key::BokehCreamy, 100}});
        if (selection)
            job.selectionMask = SelectLeftHalf(picture.rect);
        const Picture whole = Render(job);
        // This corner lies outside the selected left half, so it has to blur with or without the
        // selection.
        EXPECT_GT(LargestDifference(Picture(whole, {650, 0, 700, 50}), picture), 5000) << selection;
        if (!selection) {
            EXPECT_LE(LargestDifference(Render(job, 7, kScarceMemory), whole), kLeftOut);
        }

        job.regionRect = {500, 150, 650, 225};
        EXPECT_LE(LargestDifference(Render(job, 3), whole), kLeftOut) << selection;
    }
}

TEST_F(LensBlur, ASourceThatNobodyElseSeesGoesAsItIsReadAndBlursToTheSameBits)
{
    // Large enough that the pages of the last block go: in parts, over a region, with the boost, whose parts blur
    // planes read at once, and with a selection.
    const Picture picture = MakePicture(4200, 2050);
    // `Values` is an initializer list and owns no elements: the copies in the cases below read the
    // array that lives as long as `light`.
    const Values light = {{Key::BokehAmount, 8}};
    const struct {
        int parts;
        IntRect region;
        Values values;
        bool select;
    } cases[] = {
        {7, {}, {{Key::BokehAmount, 8}, {Key::BokehGrainStrength, 40}}, false},
        {6, {25, 10, 4175, 2040}, light, false},
        {7,
         {},
         {{Key::BokehAmount, 8}, {Key::HighlightSelectionThreshold, 30}, {Key::HighlightBoostAmount, 80}},
         false},
        {4, {}, light, true},
    };
    for (const auto& c : cases) {
        RenderJob job = BlurJob(picture, c.values);
        if (!c.region.IsEmpty())
            job.regionRect = c.region;
        if (c.select)
            job.selectionMask = SelectLeftHalf(picture.rect);
        // Here `picture` and the caller's job hold on to the source as well, so this render gives
        // the bits to compare with.
        const Picture shared = Render(job, c.parts);

        // The clone has the job as its only owner. `Run` takes the job by reference; `Render`
        // would copy it and so add a second owner of the source.
        job.source = std::make_shared<OVImageBuffer>(picture.Clone());
        job.partCount = c.parts;
        ASSERT_EQ(Run(job).code, OVResult::Success);
        EXPECT_EQ(LargestDifference(Picture(*job.output), shared), 0) << c.parts << " parts";

        // The pages that the parts read are gone.
        const Picture source(*job.source);
        const std::size_t samples = std::size_t(source.rowStep) * source.Height();
        // Pages that were given back read as zero, and `MakePicture` itself produces hardly any
        // zeros, so a majority of them shows that memory went during the render.
        EXPECT_GT(std::count(source.At(0, 0), source.At(0, 0) + samples, 0), samples / 2) << c.parts << " parts";
    }
}

TEST_F(LensBlur, APreviewLooksLikeTheScaledDownExport)
{
    Picture picture = MakeHalves(800, 600, 6000, 26000);
    picture.Fill(16000, {0, 40, 800, 80});
    const auto halved = [](const Picture& full) {
        Picture half(full.organization, {0, 0, 400, 300});
        OVImageUtils::ScaleImage(half, full, full.rect, half.rect, OVImageUtils::InterpolationTent);
        return half;
    };

    const Values values{{Key::FocusRegions, "1 0 1 -0.25 0.1 0.1 0.1 0 0.4"}};
    RenderJob preview = BlurJob(halved(picture), values);
    // `Job` had set both frames to the small picture. Now the frame is the full 800 x 600 and the
    // source covers it at 400 x 300, as in a preview at half size.
    preview.SetFrames(picture.rect, preview.source->rect);
    EXPECT_LE(LargestDifference(Render(preview), halved(Render(BlurJob(picture, values)))), kWhite / 100);
}

TEST_F(LensBlur, ASelectionStaysSharpAndDoesNotBleed)
{
    const Picture picture = MakeHalves(200, 120, 30000, 8000);
    RenderJob job = BlurJob(picture, {{Key::FocusRegions, "0"}, {Key::SmoothBlending, 0}, {Key::BokehZoom, 10}});
    job.selectionMask = SelectLeftHalf(picture.rect);
    // Both halves are flat, so any light that crossed the edge at x = 100, in either direction,
    // would show as a difference.
    EXPECT_LE(LargestDifference(Render(job, 4), picture), 1);

    job.params.SetValue(Key::SmoothBlending, 100);
    const Picture softened = Render(job);
    // The softening is even on both sides: what column 99 loses, column 100 gains, and the sum
    // stays at 30000 + 8000. Twenty pixels inside the selection nothing may change.
    EXPECT_NEAR(*softened.At(99, 60) + *softened.At(100, 60), 38000, 300);
    EXPECT_LT(*softened.At(99, 60), 23000);
    EXPECT_NEAR(*softened.At(80, 60), 30000, 2);
}

TEST_F(LensBlur, WithoutAVisibleBlurTheSelectionsEdgeIsNotSoftened)
{
    // A diagonal of 50 pixels at amount 1 blurs by a fortieth of a pixel: the picture passes through as it is.
    const Picture picture = MakeHalves(40, 30, 30000, 8000);
    RenderJob job = BlurJob(picture, {{Key::BokehAmount, 1}, {Key::SmoothBlending, 100}});
    job.selectionMask = SelectLeftHalf(picture.rect);
    // Were the edge softened all the same, the two columns beside it would move by thousands, as
    // they do in the test before.
    EXPECT_LE(LargestDifference(Render(job, 3), picture), 1);
}

TEST_F(LensBlur, GrainShowsOnlyWhereThePictureIsBlurred)
{
    const Picture flat = MakeHalves(900, 600, 16000, 16000);
    const Picture grainy = Render(BlurJob(flat, {{Key::BokehGrainStrength, 1}, {Key::BokehGrainSize, 50}}), 4);
    EXPECT_LE(LargestDifference(Picture(grainy, {400, 250, 500, 350}), flat), 1);

    const int strongest = LargestDifference(grainy, flat);
    // The lower bound proves that there is grain at all; the upper one allows one step for
    // rounding.
    EXPECT_GT(strongest, kWhite * 0.001);
    EXPECT_LE(strongest, kWhite * 0.002 + 1);
}

TEST_F(LensBlur, OnlyAPreviewShowsTheFocusMap)
{
    const Picture flat = MakeHalves(120, 80, 9000, 9000);
    RenderJob job = BlurJob(flat, {{Key::BokehPreviewMode, CodeToInt(BokehPreviewMode::DepthMap)}});
    EXPECT_LE(LargestDifference(Render(job), flat), 1);

    // A kind other than the final one counts as a preview. The map is white in focus and black in
    // the corner, neither of which could come from a flat 9000.
    job.requestKind = kFinalRenderKind + 1;
    const Picture map = Render(job);
    EXPECT_GE(*map.At(60, 40), kWhite - 1);
    EXPECT_EQ(*map.At(0, 0), 0);
}

TEST_F(LensBlur, RendersTinyPicturesAndAbsurdValues)
{
    const Picture picture = MakePicture(60, 40);
    EXPECT_LE(LargestDifference(Render(BlurJob(picture, {{Key::OutputIntensity, 50}, {Key::BokehAmount, 1}})), picture),
              1);

    // Negating INT_MIN or adding to INT_MAX overflows an int, so the stages have to limit such
    // values before they reckon with them.
    for (const int value : {INT_MIN, -25, INT_MAX}) {
        for (const Picture& source : {MakePicture(1, 1), MakePicture(2, 30, true), picture}) {
            RenderJob job = BlurJob(source, {{Key::BokehAmount, INT_MAX}, {Key::ApertureShape, "Internal&5 Blades"}});
            job.selectionMask = SelectLeftHalf(source.rect);
            for (const FourCC key :
                 {Key::BokehZoom, Key::BokehCreamy, Key::SmoothBlending, Key::ApertureCurvature, Key::BokehTwist,
                  Key::BokehGrainSize, Key::BokehGrainStrength, Key::HighlightBoostAmount, Key::SharpenSelectionEdge})
                job.params.SetValue(key, value);
            // `Render` itself expects success; beyond that only the size of the output is checked,
            // as there is no right look for such values.
            EXPECT_EQ(Render(job, 5).rect, source.rect);
        }
    }
}

} // namespace
