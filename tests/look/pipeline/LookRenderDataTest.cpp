/*
 * Renders small made-up pictures and checks the record that the pipeline leaves behind instead of
 * the pixels. Each test builds a job, sends it through RenderAndKeepRecord and reads the
 * LookRenderData of the pipeline that the fixture then holds. The checks cover the colour
 * transforms and tone tables, the fields of the lens blur and the blur's display mode. The record
 * has to be read before the next render, which replaces the pipeline it came from.
 */
#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/operations/LookMargin.h"
#include "look/pipeline/LookPipelineFixture.h"

#include <set>

namespace {

// 1 MiB, little enough that the 600 x 400 picture below is split into more than one block.
constexpr std::uint64_t kScarceMemory = 1 << 20;

/// The record of a render of `job` once it is over.
class LookRecord : public LookPipeline {
protected:
    const LookRenderData& RenderAndKeepRecord(RenderJob& job, std::uint64_t memory = kAmpleMemory)
    {
        // The member keeps the pipeline alive after the return, because the caller goes on reading
        // its record. A further call destroys this pipeline, so a reference from an earlier call
        // must not be used after it.
        m_pipeline = std::make_unique<VelumineRenderPipeline>(0, memory);
        EXPECT_EQ(RenderInBlocks(job, *m_pipeline).code, OVResult::Success);
        return m_pipeline->LookData();
    }

    std::unique_ptr<VelumineRenderPipeline> m_pipeline;
};

Picture InColorSpace(ColorSpaceId space, bool alpha = false)
{
    Picture picture = MakePicture(64, 48, alpha);
    // Only the declared space changes; the pixels are the same for all the spaces compared.
    picture.organization.colorSpace = space;
    return picture;
}

} // namespace

TEST_F(LookRecord, OnlyAProPhotoSourceGetsFourTransformsThatConvert)
{
    for (const ColorSpaceId space : {ColorSpaceId::ProPhotoRGB, ColorSpaceId::SRGB, ColorSpaceId::AdobeRGB}) {
        for (const FourCC mode : kModes) {
            RenderJob job = Job(InColorSpace(space), mode);
            const LookRenderData& data = RenderAndKeepRecord(job);
            const std::array all{data.proPhotoToSrgbRgb, data.srgbToProPhotoRgb, data.proPhotoToSrgbGray,
                                 data.srgbToProPhotoGray};
            for (const auto& transform : all) {
                ASSERT_TRUE(transform);
                EXPECT_EQ(transform->ChangesColors(), space == ColorSpaceId::ProPhotoRGB) << int(space);
                EXPECT_EQ(transform->SourceFormat(), (ColorRowFormat{4, 0, false}));
            }
            if (space == ColorSpaceId::ProPhotoRGB) {
                // The set orders shared pointers by address, so a size of 4 means four separate
                // objects.
                EXPECT_EQ(std::set(all.begin(), all.end()).size(), 4U);
            } else {
                // One transform between no profiles for each model, serving both ways.
                EXPECT_EQ(data.proPhotoToSrgbRgb, data.srgbToProPhotoRgb) << int(space);
                EXPECT_EQ(data.proPhotoToSrgbGray, data.srgbToProPhotoGray) << int(space);
                EXPECT_NE(data.srgbToProPhotoRgb, data.srgbToProPhotoGray) << int(space);
            }
            EXPECT_EQ(data.colorToneTable != nullptr, mode == FilterMode::ColorFilm);
            EXPECT_EQ(data.grayToneTable != nullptr, mode == FilterMode::BlackAndWhite);
        }
    }

    // The transforms take the source's alpha.
    RenderJob job = Job(InColorSpace(ColorSpaceId::SRGB, true), FilterMode::ColorFilm);
    EXPECT_TRUE(RenderAndKeepRecord(job).srgbToProPhotoRgb->SourceFormat().hasAlpha);
}

TEST_F(LookRecord, TheLensBlurFieldsAreFilledForEveryBlockAndOnlyWhileTheBlurIsOn)
{
    const Picture picture = MakePicture(600, 400, true);
    RenderJob job = Job(picture, FilterMode::ColorFilm,
                        {{Key::BokehAmount, 60}, {Key::SmoothBlending, 40}, {Key::SharpenSelectionEdge, 30}});
    const int margin = LookMargin(job.params, picture.rect);

    // Without a selection the smoothing is 0, whatever its control says.
    const std::vector<IntRect> blocks =
        VelumineRenderPipeline(0, kScarceMemory).SplitIntoBlocks(picture.rect, job.params);
    // With a single block, the last block and its margin would be the whole picture, and the check
    // of the planes below would say nothing about blocks.
    ASSERT_GT(blocks.size(), 1U);
    {
        const LookRenderData& data = RenderAndKeepRecord(job, kScarceMemory);
        EXPECT_TRUE(data.lensBlurActive);
        EXPECT_TRUE(data.blurHasAlpha);
        EXPECT_FALSE(data.blurHasSelection);
        EXPECT_EQ(data.selectionSmoothing, 0);
        EXPECT_EQ(data.selectionSmoothingExtent, Vector2<int>(0, 0));
        EXPECT_FLOAT_EQ(data.selectionEdgeSharpness, 0.3F);
        EXPECT_FLOAT_EQ(data.workingGamma, 1.8F);
        EXPECT_EQ(data.focusRegions.Count(), 1) << "the default region";
        EXPECT_EQ(data.depthMap, nullptr) << "let go after the last block";
        EXPECT_EQ(data.blurCentroidSamples.size(), std::size_t(job.partCount));

        // Colour and alpha, over the last block and its margin.
        ASSERT_EQ(data.blurChannelPlanes.size(), 4U);
        // The split above came from a pipeline with the same memory limit, so its last block is
        // the one that the render ended with. The margin widens it on all sides, and the picture's
        // edges cut it.
        const IntRect expected = blocks.back().Expanded(margin).Intersection(picture.rect);
        for (const auto& plane : data.blurChannelPlanes)
            EXPECT_EQ(plane->rect, expected);
    }

    job.selectionMask = std::make_shared<OVImageBuffer>(SingleChannelImage<std::uint8_t>(picture.rect));
    {
        const LookRenderData& data = RenderAndKeepRecord(job);
        EXPECT_TRUE(data.blurHasSelection);
        EXPECT_FLOAT_EQ(data.selectionSmoothing, 2); // 40 % of the widest, 5 pixels.
        EXPECT_EQ(data.selectionSmoothingExtent, Vector2<int>(2, 2));
        // With ample memory the plane covers the whole picture, not a block with its margin.
        EXPECT_EQ(data.blurChannelPlanes.front()->rect, picture.rect);
    }

    // Off, the blur leaves its fields as they were made.
    job.params.SetValue(Key::EnableBokeh, false);
    // The job still carries its selection mask, so the false and empty fields below come from the
    // switch alone.
    const LookRenderData& off = RenderAndKeepRecord(job);
    EXPECT_FALSE(off.lensBlurActive);
    EXPECT_FALSE(off.blurHasSelection);
    EXPECT_TRUE(off.blurChannelPlanes.empty());
    // Compared with a freshly made record, so that the check holds whatever the initial value is.
    EXPECT_EQ(off.workingGamma, LookRenderData().workingGamma);
    EXPECT_EQ(off.focusRegions.Count(), 0);
}

TEST_F(LookRecord, OnlyAPreviewTakesTheBlursDisplayMode)
{
    RenderJob job = Job(MakePicture(40, 30), FilterMode::ColorFilm,
                        {{Key::BokehPreviewMode, CodeToInt(BokehPreviewMode::DepthMap)}});
    // An export shows the look; the previews (2 and 3), the browser's thumbnails (5) and the navigator (6) what the
    // set holds.
    const std::pair<int, FourCC> kinds[] = {
        {kFinalRenderKind, BokehPreviewMode::Picture},
        {5, BokehPreviewMode::DepthMap},
        {2, BokehPreviewMode::DepthMap},
        {3, BokehPreviewMode::DepthMap},
        {6, BokehPreviewMode::DepthMap},
    };
    for (const auto& [kind, mode] : kinds) {
        job.requestKind = kind;
        EXPECT_EQ(RenderAndKeepRecord(job).blurPreviewMode, mode) << kind;
    }
}
