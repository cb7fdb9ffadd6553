/*
 * Renders pictures through the complete look and checks that the result does not depend on how the
 * work is cut into parts, blocks and regions. Most tests take a plain render as the reference,
 * repeat the job with other parts or memory, and also require a clear change against the source,
 * so that a look that does nothing cannot pass. Others check rendering over the source,
 * cancelling, absurd values, the tiles for looks of pixel steps, and the stages that `BuildStages`
 * lists for given parameters.
 */
#include "look/pipeline/VelumineRenderPipeline.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/render/FilterRender.h"
#include "look/pipeline/BlurRenderStage.h"
#include "look/pipeline/ClarityRenderStage.h"
#include "look/pipeline/GenerateDepthMapRenderStage.h"
#include "look/pipeline/GlobalStatsRenderStage.h"
#include "look/pipeline/LookPipelineFixture.h"
#include "look/pipeline/MainRenderStage.h"
#include "look/pipeline/SetupRenderStage.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

TEST_F(LookPipeline, DefaultColorFilmLeavesThePictureAsItIs)
{
    const Picture picture = MakePicture(70, 50, true);
    EXPECT_LE(LargestDifference(Render(Job(picture, FilterMode::ColorFilm)), picture), 1);
}

TEST_F(LookPipeline, GrainAndDistortedVignetteJoinAcrossTilesBlocksAndRegions)
{
    // A look of pixel steps alone, which is cut into more tiles than parts.
    const Picture picture = MakePicture(700, 530);
    for (const FourCC mode : kModes) {
        RenderJob job = Job(picture, mode,
                            {{Key::GrainStrength, 80.0},
                             {Key::VignetteAmount, 70},
                             {Key::VignetteDistortionSize, 5},
                             {Key::EnableToneCurve, true},
                             {Key::CurveRgb, "RGBCurve: 4 0 0 0 0 0 0.03 0.25 0.2 0.75 0.82 1 0.98"},
                             {Key::MasterSaturation, -10},
                             {Key::Ink1Strength, 20}});
        const Picture whole = Render(job);
        EXPECT_EQ(LargestDifference(Render(job, 8), whole), 0);
        // A memory budget of zero forces the picture into blocks, on top of the three parts.
        EXPECT_EQ(LargestDifference(Render(job, 3, 0), whole), 0);
        // Another millisecond gives other grain. This shows that grain is really there, and that
        // the equal renders around it agree because they were given the same time.
        EXPECT_GT(LargestDifference(Render(job, 1, kAmpleMemory, 1), whole), 1000);

        job.regionRect = {333, 101, 450, 170};
        // Grain and vignette have to be placed by the coordinates of the whole picture; counted
        // from the region's corner, they would not match here.
        EXPECT_EQ(LargestDifference(Render(job, 2), whole), 0);
    }
}

TEST_F(LookPipeline, TheWholePictureSetsTheToneOfEveryBlock)
{
    // Dark above and light below, with fine detail in bands, so that every part sees a picture of its own.
    Picture picture = MakePicture(700, 530);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // The change at 265 is half the height. The last 15 of every 35 rows carry detail of
            // up to 7999, so the values stay below 32000.
            const int base = y < 265 ? 6000 : 24000;
            const int detail = y % 35 >= 20 ? (x * 977 + y * 331) % 8000 : 0;
            std::fill_n(picture.At(x, y), 3, base + detail);
        }
    }
    for (const FourCC mode : kModes) {
        const RenderJob job = Job(picture, mode, {{Key::Shadows, 60}, {Key::Highlights, -70}, {Key::Contrast, 40}});
        const Picture oneBlock = Render(job, 4);
        EXPECT_GT(LargestDifference(oneBlock, picture), 500);
        // A block that measured only itself would find just the dark or just the light half and
        // set another tone. The measures have to come from the whole picture.
        EXPECT_EQ(LargestDifference(Render(job, 4, 0), oneBlock), 0);
    }
}

/// The statistics measure the whole picture on one grid, whatever the number of parts they are measured in.
TEST_F(LookPipeline, TheToneOfThePictureIsTheSameInAnyNumberOfParts)
{
    // Dark above and light below, with fine detail in bands, so that every part sees a picture of its own.
    Picture picture = MakePicture(700, 530);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const int base = y < 265 ? 6000 : 24000;
            const int detail = y % 35 >= 20 ? (x * 977 + y * 331) % 8000 : 0;
            std::fill_n(picture.At(x, y), 3, base + detail);
        }
    }
    for (const FourCC mode : kModes) {
        const RenderJob job = Job(picture, mode, {{Key::Shadows, 60}, {Key::Highlights, -70}, {Key::Contrast, 40}});
        // A single part is the reference, as there is no division that could influence its
        // measures.
        const Picture alone = Render(job, 1);
        EXPECT_GT(LargestDifference(alone, picture), 500);
        for (const int parts : {4, 15})
            EXPECT_EQ(LargestDifference(Render(job, parts), alone), 0) << parts << " parts";
    }
}

/// Clarity smooths the whole picture with the radius of the whole picture: it comes out the same in any number of
/// parts and blocks, without a seam between tiles, and a region of the picture as it is in the whole.
TEST_F(LookPipeline, ClarityIsThatOfTheWholePictureHoweverItIsCut)
{
    // A smooth grey ramp, on which a seam would show at once, above a band of fine detail.
    Picture picture(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), {0, 0, 600, 400});
    for (int y = 0; y < picture.Height(); ++y) {
        // The ramp climbs by 40 a column from 4000 to 27960, and the detail from row 300 down adds
        // less than 3000, so nothing reaches white, where a seam could be clipped away.
        for (int x = 0; x < picture.Width(); ++x)
            std::fill_n(picture.At(x, y), 3, 4000 + x * 40 + (y >= 300 ? (x * 977 + y * 331) % 3000 : 0));
    }
    for (const FourCC mode : kModes) {
        for (const int clarity : {100, -60}) {
            SCOPED_TRACE(testing::Message() << mode.ToString().toStdString() << ", clarity " << clarity);
            RenderJob job = Job(picture, mode, {{Key::Clarity, clarity}});
            const Picture alone = Render(job, 1);
            EXPECT_GT(LargestDifference(alone, picture), 300);
            for (const int parts : {4, 15})
                EXPECT_EQ(LargestDifference(Render(job, parts), alone), 0) << parts << " parts";
            EXPECT_EQ(LargestDifference(Render(job, 4, 0), alone), 0) << "in blocks";
            job.regionRect = {333, 101, 450, 320};
            // A region is allowed one step of difference, unlike the parts and blocks above, which
            // have to match exactly.
            EXPECT_LE(LargestDifference(Render(job, 4), alone), 1) << "a region";
        }
    }
}

TEST_F(LookPipeline, ALookOfPixelStepsRendersOverItsOwnSourceAsIntoANewPicture)
{
    // Blocks and tiles of every size, and measures of the whole picture that the first block takes.
    const Picture picture = MakePicture(1100, 700);
    for (const FourCC mode : kModes) {
        RenderJob job =
            Job(picture, mode,
                {{Key::Shadows, 60}, {Key::Contrast, 40}, {Key::GrainStrength, 80.0}, {Key::VignetteAmount, 70}});
        // Checked first, because the rest of the loop has a meaning only for looks that may write
        // over what they read.
        ASSERT_TRUE(VelumineRenderPipeline(0).RendersInPlace(job.params));
        const Picture apart = Render(job, 8, 0);

        // The render will destroy its source, so it gets a clone: `picture` is needed again for
        // the next mode and for the looks further down.
        job.source = std::make_shared<OVImageBuffer>(picture.Clone());
        // The same buffer as source and output is what makes this a render in place. `Render`
        // copies the job, but the copied pointers still lead to the one buffer.
        job.output = job.source;
        EXPECT_EQ(LargestDifference(Render(job, 8, 0), apart), 0);
    }

    // A step that reads neighbours would read what other tiles wrote: such a look is never rendered over its source,
    // and fails before it writes anything when asked to.
    const Values neighbours[] = {{{Key::Clarity, 40}},
                                 {{Key::SharpenAmount, 30.0}},
                                 {{Key::BlurOpacity, 40}},
                                 {{Key::EnableInfrared, true}, {Key::HalationOpacity, 50}},
                                 {{Key::EnableBokeh, true}, {Key::BokehAmount, 100}}};
    for (const Values& values : neighbours) {
        RenderJob job = Job(picture, FilterMode::ColorFilm, values);
        EXPECT_FALSE(VelumineRenderPipeline(0).RendersInPlace(job.params))
            << values.begin()->first.ToString().toStdString();
        // For the lens blur only the answer of `RendersInPlace` is checked; the failing run below
        // is left to the other looks.
        if (values.begin()->first == Key::EnableBokeh)
            continue;
        job.source = std::make_shared<OVImageBuffer>(picture.Clone());
        job.output = job.source;
        EXPECT_EQ(Run(job).code, OVResult::Failure);
        // The source has to be whole after the failure, so the refusal must come before the first
        // tile is written.
        EXPECT_EQ(LargestDifference(Picture(*job.source), picture), 0);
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
        // A tile sees its neighbours only as far as the margin reaches, so wide blurs may differ
        // slightly from those of the undivided picture. A visible edge would exceed 8 steps.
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
    // An intensity below zero counts as zero, and the colour look then returns the picture
    // exactly, in spite of vignette, grain and ink.
    EXPECT_EQ(LargestDifference(render(FilterMode::ColorFilm, -20), picture), 0);
    // Black and white at zero does not go back to colour but to the grey that the mode gives
    // without further settings.
    EXPECT_LE(LargestDifference(render(FilterMode::BlackAndWhite, 0), Render(Job(picture, FilterMode::BlackAndWhite))),
              1);
    // Above 100 the intensity is limited to 100.
    for (const FourCC mode : kModes)
        EXPECT_EQ(LargestDifference(render(mode, 150), render(mode, 100)), 0);

    const int full = LargestDifference(render(FilterMode::ColorFilm, 100), picture);
    // The blend is linear: if the full look moves a pixel by 10000, half the intensity moves it by
    // 5000, give or take the rounding.
    EXPECT_NEAR(LargestDifference(render(FilterMode::ColorFilm, 50), picture), full / 2, 2);
}

TEST_F(LookPipeline, ThePreferenceSwitchesGrainOff)
{
    const Picture picture = MakePicture(70, 50);
    Pref::DisableGrain.Set(true);
    const Picture result = Render(Job(picture, FilterMode::ColorFilm, {{Key::GrainStrength, 80.0}}));
    // The preference is shared by the whole process, so it is removed before the result is judged
    // and later tests get their grain again.
    Pref::DisableGrain.Remove();
    EXPECT_LE(LargestDifference(result, picture), 1);
}

TEST_F(LookPipeline, ALensBlurDisplayModeSkipsTheLookInPreviewsOnly)
{
    const Picture picture = MakePicture(70, 50);
    RenderJob job =
        Job(picture, FilterMode::BlackAndWhite, {{Key::BokehPreviewMode, CodeToInt(BokehPreviewMode::DepthMap)}});
    EXPECT_GT(LargestDifference(Render(job), picture), 1000);
    // The first render used the job's default kind and showed the black and white look. As a
    // preview, the display mode leaves the main look out and the source comes through unchanged.
    job.requestKind = 2;
    EXPECT_EQ(LargestDifference(Render(job), picture), 0);
}

TEST_F(LookPipeline, AnUnknownModeOrAGreySourceFails)
{
    // `RenderFilterImage` is given no pipeline, so the factory has to be registered before the
    // first call.
    SetRenderPipelineFactory(CreateLookPipeline);
    const Picture picture = MakePicture(8, 8);
    // The valid job comes first, to show that the two failures below are due to the mode and the
    // grey source and not to the setup.
    EXPECT_TRUE(RenderFilterImage(Job(picture, FilterMode::ColorFilm), picture.rect));
    EXPECT_FALSE(RenderFilterImage(Job(picture, FourCC("what")), picture.rect));
    EXPECT_FALSE(
        RenderFilterImage(Job({PixelOrganization::Gray(), picture.rect}, FilterMode::ColorFilm), picture.rect));
}

TEST_F(LookPipeline, ACancelledRenderStopsAtTheNextCheckAndChecksEveryRow)
{
    struct Fuse : ProgressAbortDelegate {
        explicit Fuse(int checks) : left(checks) {}
        // Counts down at each check and reports the abort once the count falls below zero: with 0
        // the first check aborts, with 30 the thirty-first. The method is const, hence the mutable
        // counter, a plain int that must not be changed by two threads at once.
        bool IsAborted() const override { return --left < 0; }
        mutable int left;
    };
    const Picture picture = MakePicture(60, 200);
    for (const int checks : {0, 30, 200, 800}) {
        RenderJob job = BusyJob(picture, FilterMode::ColorFilm);
        const auto fuse = std::make_shared<Fuse>(checks);
        job.delegate = fuse;
        EXPECT_EQ(Run(job).code, OVResult::Aborted);
        // Exactly -1 means that the check that reported the abort was also the last: one more
        // would leave -2, and a render that ran to its end too early would leave 0 or more. With
        // 800 the picture of 200 rows has to be checked at least 801 times.
        EXPECT_EQ(fuse->left, -1);
    }
}

/// The tiles of a look of pixel steps cover the block once, and the last round of them is cut in four, so that the
/// threads share the end of the render; pictures too small for quarters still come out whole.
TEST(PointwiseLookTiles, CoverTheBlockOnceAndEndInQuarters)
{
    struct Case {
        IntRect block;
        int parts;
    };
    // Besides ordinary sizes there are a block that starts at a negative coordinate, blocks with
    // hardly more pixels than parts, and a single part, which has nobody to share the end with.
    for (const auto& [block, parts] : {Case{{0, 0, 6000, 4000}, 15}, Case{{-3, 7, 700, 530}, 8}, Case{{0, 0, 1, 1}, 15},
                                       Case{{0, 0, 5, 3}, 4}, Case{{10, 10, 513, 33}, 1}}) {
        const std::vector<IntRect> tiles = PointwiseLookTiles(block, parts);
        std::vector<int> times(std::size_t(block.Area()), 0);
        for (const IntRect& tile : tiles) {
            // Stops the test here if a tile sticks out, since the counting below would then write
            // outside `times`.
            ASSERT_TRUE(tile.EnclosedBy(block) && !tile.IsEmpty()) << block.Width() << " x " << block.Height();
            for (int y = tile.top; y < tile.bottom; ++y) {
                // Positions are taken from the block's corner: in the block that starts at (-3, 7)
                // and is 703 wide, pixel (-3, 8) has index 703.
                for (int x = tile.left; x < tile.right; ++x)
                    ++times[std::size_t((y - block.top) * block.Width() + x - block.left)];
            }
        }
        // Pixels missed or covered twice both lower the number of ones, so this single count finds
        // gaps and overlaps.
        EXPECT_EQ(std::ranges::count(times, 1), block.Area()) << block.Width() << " x " << block.Height();
        // Tiny blocks cannot be cut into proper quarters, so for them only the coverage counts.
        if (block.Area() < 1000)
            continue;
        const std::size_t quarters = parts > 1 ? std::size_t(4 * parts) : 0;
        // The last round has one tile per part, each replaced by four. With 15 parts there are 60
        // quarters, and 15 fewer whole tiles than `PointwiseTileCount` gives. A single part keeps
        // all its tiles whole.
        const std::size_t whole = std::size_t(PointwiseTileCount(parts)) - quarters / 4;
        ASSERT_EQ(tiles.size(), whole + quarters);
        // A quarter may come out somewhat larger than a fourth when sides do not divide evenly, so
        // the limit is a third of the first tile.
        for (std::size_t i = whole; i < tiles.size(); ++i)
            EXPECT_LE(tiles[i].Area() * 3, tiles.front().Area()) << i;
    }
}

TEST_F(LookPipeline, PicturesOfAFewPixelsRender)
{
    for (const FourCC mode : kModes) {
        // Eight parts are more than some of these pictures have rows or columns, so parts without
        // any pixels must do no harm.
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
    // Kept very small because it is rendered for each mode, each registered key and each value.
    const Picture picture = MakePicture(19, 6, true);
    for (const FourCC mode : kModes) {
        for (const auto& [key, definition] : ParameterRegistry::Definitions()) {
            for (const QVariant& value : hostile) {
                RenderJob job = BusyJob(picture, mode);
                job.params.SetValue(Key::Exposure, 0);
                // Set last, so that the hostile value replaces whatever the busy job or the line
                // above gave this key.
                job.params.SetValue(key, value);

                const int code = Run(job).code;
                // None of the values names a mode, so the mode key may fail outright. For any
                // other key the one failure accepted is running out of memory, which a huge size
                // can bring about.
                const int mayFailWith = key == Key::FilterMode ? OVResult::Failure : OVResult::OutOfMemory;
                ASSERT_TRUE(code == OVResult::Success || code == mayFailWith) << key.ToString().toStdString();
            }
        }
    }
}

} // namespace

TEST_F(LookPipeline, KeepsTheStagesOfAModeUntilItIsReset)
{
    EXPECT_TRUE(CreateLookPipeline(kLookPipelineKind));
    EXPECT_FALSE(CreateLookPipeline(0));

    VelumineRenderPipeline pipeline(0);
    MediaParams params;
    params.SetValue(Key::FilterMode, FilterMode::BlackAndWhite);
    const RenderPipeline::StageList built = pipeline.BuildStages(params);
    // The lists hold pointers, so they are equal only if the very same stages come back.
    EXPECT_EQ(pipeline.BuildStages(params), built);

    params.SetValue(Key::FilterMode, FilterMode::ColorFilm);
    const RenderPipeline::StageList colour = pipeline.BuildStages(params);
    EXPECT_NE(colour.back(), built.back());
    pipeline.Reset(false);
    // `colour` still owns the old stages, so their addresses cannot be given to new ones, and a
    // different pointer proves that the stages were built again.
    EXPECT_NE(pipeline.BuildStages(params).front(), colour.front());
}

TEST_F(LookPipeline, TheLensBlurAddsTheFocusMapAndTheBlurBeforeTheMainStage)
{
    const std::vector<std::type_index> before{typeid(SetupRenderStage), typeid(GlobalStatsRenderStage)};
    const std::vector<std::type_index> blur{typeid(GenerateDepthMapRenderStage), typeid(BlurRenderStage)};
    for (const FourCC mode : kModes) {
        const std::type_index main = mode == FilterMode::ColorFilm ? std::type_index(typeid(ColorFilmMainRenderStage))
                                                                   : typeid(BlackAndWhiteMainRenderStage);
        // The blur stages appear only if the blur is switched on and its amount is not zero.
        for (const auto& [enabled, amount, blurs] :
             {std::tuple{true, 30, true}, {true, 0, false}, {false, 30, false}}) {
            MediaParams params;
            params.SetValue(Key::FilterMode, mode);
            params.SetValue(Key::EnableBokeh, enabled);
            params.SetValue(Key::BokehAmount, amount);
            std::vector<std::type_index> expected = before;
            if (blurs)
                expected.insert(expected.end(), blur.begin(), blur.end());
            expected.push_back(main);

            std::vector<std::type_index> built;
            // The list owns its stages, so they outlive the temporary pipeline. `typeid` of the
            // object itself gives its actual class, not that of the base.
            for (const auto& stage : VelumineRenderPipeline(0).BuildStages(params))
                built.emplace_back(typeid(*stage));
            EXPECT_EQ(built, expected) << mode.ToString().toStdString() << ' ' << enabled << ' ' << amount;
        }
    }

    // Clarity smooths the picture, blurred or not, just before the main stage.
    for (const bool basic : {true, false}) {
        MediaParams params;
        params.SetValue(Key::EnableBokeh, true);
        params.SetValue(Key::BokehAmount, 30);
        params.SetValue(Key::Clarity, -20);
        params.SetValue(Key::EnableBasic, basic);
        std::vector<std::type_index> built;
        for (const auto& stage : VelumineRenderPipeline(0).BuildStages(params))
            built.emplace_back(typeid(*stage));
        // With the basic settings off, clarity drops out although its value is still -20, which
        // leaves five stages instead of six. The size is asserted before the last but one is
        // looked up.
        ASSERT_EQ(built.size(), basic ? 6U : 5U);
        EXPECT_EQ(built[built.size() - 2], basic ? typeid(ClarityRenderStage) : typeid(BlurRenderStage));
    }
}
