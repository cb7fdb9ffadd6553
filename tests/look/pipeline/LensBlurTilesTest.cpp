/*
 * Checks that the lens blur gives the same bytes whether the main stage takes its tiles as they
 * are finished or reads the planes of the whole block afterwards. `BlurPipeline` builds the stages
 * for either way around one shared `LookRenderData`, and `RenderInBlocks` runs them over the
 * blocks it cuts. After a render the planes left in that data tell which way was taken, so a test
 * can compare the pictures and also be certain that two different ways produced them.
 */
#include "look/pipeline/BlurFinishRenderStage.h"
#include "look/pipeline/BlurRenderStage.h"
#include "look/pipeline/GenerateDepthMapRenderStage.h"
#include "look/pipeline/GlobalStatsRenderStage.h"
#include "look/pipeline/LookPipelineFixture.h"
#include "look/pipeline/SetupRenderStage.h"

namespace {

/// The look's stages with the lens blur, cut into blocks of a given side. The main stage takes the blurred tiles as
/// they are finished, or, without that, the planes of the whole block.
class BlurPipeline final : public RenderPipeline {
public:
    BlurPipeline(bool inTiles, int blockSide) : m_inTiles(inTiles), m_blockSide(blockSide) {}

    StageList BuildStages(const MediaParams& params) override
    {
        // Any mode other than black and white gets the colour main stage, an unknown one included.
        std::shared_ptr<MainRenderStage> main;
        if (GetParamCode(params, Key::FilterMode) == FilterMode::BlackAndWhite)
            main = std::make_shared<BlackAndWhiteMainRenderStage>(m_data);
        else
            main = std::make_shared<ColorFilmMainRenderStage>(m_data);
        // One record for the focus map, the blur and its finish. It is made anew with each list of
        // stages, so nothing in it carries over to another list.
        const auto record = std::make_shared<LensBlurRecord>();
        // The main stage comes last in the list but must exist before the blur stage, which
        // receives a plain pointer to it. The returned list owns both and so keeps that pointer
        // valid; a null pointer asks for the planes of the whole block.
        return {std::make_shared<SetupRenderStage>(m_data),
                std::make_shared<GlobalStatsRenderStage>(m_data),
                std::make_shared<GenerateDepthMapRenderStage>(record),
                std::make_shared<BlurRenderStage>(m_data, record, m_inTiles ? main.get() : nullptr),
                std::make_shared<BlurFinishRenderStage>(m_data, record),
                main};
    }

    std::vector<IntRect> SplitIntoBlocks(const IntRect& area, const MediaParams& /*params*/) const override
    {
        // The side decides alone, with no regard to memory, so a test knows where its blocks end.
        return area.DivideIntoBlocks(m_blockSide);
    }

    /// Whether the last block came to the main stage as planes of the whole block.
    bool HandedOverPlanes() const { return !m_data.blurChannelPlanes.empty(); }

private:
    // Shared by the stages and kept after the render, which is what lets `HandedOverPlanes` look
    // at it afterwards.
    LookRenderData m_data;
    bool m_inTiles;
    int m_blockSide;
};

class LensBlurTiles : public LookPipeline {};

TEST_F(LensBlurTiles, RenderTheSameBytesAsTheWholeBlock)
{
    // Blurs that reach past the picture's edges, from several tiles of uneven size, the last of a row or column
    // partial; blocks whose tiles end at a block's edge; grain that is added tile by tile; alpha; a region.
    struct Case {
        const char* name;
        Values values;
        int blockSide;
        IntRect region;
        bool alpha;
    };
    // Longer than either side of the pictures used here, so they are not divided.
    constexpr int kOneBlock = 4096;
    // An empty rectangle stands for the whole picture: the job's region is then left as `Job` made
    // it.
    const IntRect all;
    const Case cases[] = {
        {"one block", {{Key::BokehAmount, 60}, {Key::BokehZoom, 30}}, kOneBlock, all, false},
        {"grain and twist",
         {{Key::BokehAmount, 100}, {Key::BokehGrainStrength, 60}, {Key::BokehTwist, 40}},
         kOneBlock,
         all,
         false},
        {"reduced far kernels",
         {{Key::BokehAmount, 100}, {Key::BokehCreamy, 100}, {Key::BokehZoom, 100}},
         kOneBlock,
         all,
         false},
        {"blocks", {{Key::BokehAmount, 80}, {Key::BokehGrainStrength, 30}}, 200, all, false},
        {"alpha", {{Key::BokehAmount, 50}, {Key::Contrast, 20}, {Key::VignetteAmount, 40}}, kOneBlock, all, true},
        {"region", {{Key::BokehAmount, 70}, {Key::GrainStrength, 40}}, kOneBlock, {130, 40, 530, 290}, false},
        {"black and white",
         {{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)}, {Key::BokehAmount, 40}},
         kOneBlock,
         all,
         false},
    };
    const Picture picture = MakePicture(700, 450);
    const Picture withAlpha = MakePicture(700, 450, true);
    for (const Case& test : cases) {
        // `Job` sets the mode before it applies the values, so the black and white case overrides
        // the colour mode given here.
        RenderJob job = Job(test.alpha ? withAlpha : picture, FilterMode::ColorFilm, test.values);
        if (!test.region.IsEmpty())
            job.regionRect = test.region;
        job.partCount = 5;

        const auto render = [&](bool inTiles) {
            // Each render works on its own copy of the job, so the output of one cannot be taken
            // up by the other.
            RenderJob copy = job;
            BlurPipeline pipeline(inTiles, test.blockSide);
            EXPECT_EQ(RenderInBlocks(copy, pipeline).code, OVResult::Success) << test.name;
            // Without this check a blur that quietly fell back to whole planes would be compared
            // with itself, and the test would pass for nothing.
            EXPECT_EQ(pipeline.HandedOverPlanes(), !inTiles) << test.name;
            return Picture(*copy.output);
        };
        const Picture whole = render(false);
        const Picture tiles = render(true);
        // `LargestDifference` reads the second picture at the coordinates of the first, so the
        // rectangles have to agree before it is called.
        ASSERT_EQ(tiles.rect, whole.rect) << test.name;
        EXPECT_EQ(LargestDifference(tiles, whole), 0) << test.name;
        // The source is cropped to the output's rectangle, which is smaller in the region case. A
        // difference this large rules out two renders that agree only because neither did
        // anything.
        EXPECT_GT(LargestDifference(whole, Picture(Picture(job.source->Clone()), whole.rect)), 1000) << test.name;
    }
}

TEST_F(LensBlurTiles, LooksThatReadNeighboursOrSoftenTheSelectionKeepTheWholeBlock)
{
    const Picture picture = MakePicture(300, 200);
    RenderJob clarity = Job(picture, FilterMode::ColorFilm, {{Key::BokehAmount, 60}, {Key::Clarity, 40}});
    RenderJob softened = Job(picture, FilterMode::ColorFilm, {{Key::BokehAmount, 60}, {Key::SmoothBlending, 30}});
    SingleChannelImage<std::uint8_t> mask({0, 0, 150, 200});
    mask.Fill(255);
    softened.selectionMask = std::make_shared<OVImageBuffer>(mask);
    for (RenderJob* job : {&clarity, &softened}) {
        // Tiles are asked for, yet the planes must turn up: clarity needs neighbours that may lie
        // in a tile not yet finished, and softening the selection's edge needs the whole block
        // too.
        BlurPipeline pipeline(true, 4096);
        EXPECT_EQ(RenderInBlocks(*job, pipeline).code, OVResult::Success);
        EXPECT_TRUE(pipeline.HandedOverPlanes());
    }
}

} // namespace
