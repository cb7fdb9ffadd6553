/*
 * Fills, block by block, the record of settings, tone tables, colour transforms and blur planes
 * that the later stages work from. A single task checks for an abort and for a usable input, then
 * calls back into the stage, which writes through a reference to the record it was given. With the
 * lens blur on, a second step adds the depth map, the selection settings and the planes. The
 * record is overwritten in place, so this has to run before the stages that read it.
 */
#include "look/pipeline/SetupRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/product/Preferences.h"
#include "look/lensblur/LensBlurSettings.h"
#include "look/operations/LookMargin.h"
#include "look/operations/ToneCurve.h"

namespace {

// Takes three colour channels that start at index 0, with one or two bytes each: an image with a
// single gray channel is refused, and so is one with four-byte floats.
bool CanCarryLook(const OVImageBuffer& image)
{
    const PixelOrganization& layout = image.organization;
    return layout.colorChannels == 3 && layout.FirstColorIndex() == 0 && image.bytesPerChannel <= 2;
}

} // namespace

/// The set-up's only task, which has no tile: it fills the record, not pixels.
class SetupRenderStageTask final : public TileRenderStageTask {
public:
    SetupRenderStageTask(const RenderBlockContext& context, SetupRenderStage& stage)
        : TileRenderStageTask(context), m_stage(stage)
    {}

    // Both checks come before the first write, so an aborted or refused block leaves the record as
    // it was.
    void Run() override
    {
        const RenderBlockContext& context = Context();
        context.abortTester->ThrowIfAborted();
        if (!context.inputView || !CanCarryLook(*context.inputView))
            throw RenderException();
        m_stage.FillRecord(context);
    }

private:
    // Held by reference, so the stage must outlive its task.
    SetupRenderStage& m_stage;
};

RenderTaskList SetupRenderStage::CreateTasks(int /*partCount*/, const RenderBlockContext& context)
{
    return {std::make_shared<SetupRenderStageTask>(context, *this)};
}

IntRect SetupRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                       const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    // FillLensBlurFields grows its planes by the same margin; the input asked for here has to
    // reach as far. A margin of 20 turns 100..200 into 80..220.
    return outputRect.Expanded(LookMargin(*context.params, context.imageRect));
}

void SetupRenderStage::FillRecord(const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    const PixelOrganization& working = context.inputView->organization;

    m_data.grainDisabled = Pref::DisableGrain.Get() || !GetParamBool(params, Key::EnableGrain);

    // The layers are made once and read again for every block; a texture already loaded is kept.
    SetUpOverlayLayers(m_data.lightAndTextureLayers, m_data.borderLayers, params);
    TextureLayerList::LoadTextures({&m_data.lightAndTextureLayers, &m_data.borderLayers}, context.orientedTargetRect,
                                   params, context.partCount);

    ProgressRange unweighted; // The set-up takes no share of the render's progress.
    const FourCC mode = GetParamCode(params, Key::FilterMode);
    // Clearing both first drops the last block's table and leaves at most the one that belongs to
    // the mode.
    m_data.colorToneTable = m_data.grayToneTable = nullptr;
    if (mode == FilterMode::ColorFilm) {
        m_data.colorToneTable = MakeToneRamp(working, ToneCurveTable::kSize);
        BuildColorToneTable(context, unweighted, *m_data.colorToneTable);
    } else if (mode == FilterMode::BlackAndWhite) {
        m_data.grayToneTable = MakeToneRamp(PixelOrganization::Gray(), ToneCurveTable::kSize);
        BuildGrayToneTable(context, unweighted, *m_data.grayToneTable);
    }

    const SrgbTransforms transforms = SrgbTransforms::For(working);
    m_data.proPhotoToSrgbRgb = transforms.ProPhotoToSrgbRgb();
    m_data.srgbToProPhotoRgb = transforms.SrgbToProPhotoRgb();
    m_data.proPhotoToSrgbGray = transforms.ProPhotoToSrgbGray();
    m_data.srgbToProPhotoGray = transforms.SrgbToProPhotoGray();

    m_data.lensBlurActive = IsLensBlurActive(params);
    // MainRenderStage builds its sequence in Picture mode alone, so a final render gets that mode
    // whatever the parameter says.
    m_data.blurPreviewMode = context.requestKind == kFinalRenderKind ? BokehPreviewMode::Picture
                                                                     : GetParamCode(params, Key::BokehPreviewMode);
    if (m_data.lensBlurActive)
        FillLensBlurFields(context);
}

void SetupRenderStage::FillLensBlurFields(const RenderBlockContext& context)
{
    const OVImageBuffer& input = *context.inputView;
    const LensBlurSettings settings = LensBlurSettings::From(*context.params, context.targetRect);

    m_data.blurHasAlpha = input.organization.hasAlpha;
    m_data.blurHasSelection = context.selectionMask != nullptr;
    // Without a selection the smoothing is 0, and the extent below is worked out from that 0; this
    // line must stay ahead of it.
    m_data.selectionSmoothing = m_data.blurHasSelection ? settings.selectionSmoothing : 0;
    m_data.selectionSmoothingExtent = KernelBoundingSize(m_data.selectionSmoothing, BokehZoomFactor(0), 0, 0, 0);
    m_data.selectionEdgeSharpness = settings.selectionEdgeSharpness;
    m_data.depthMap = std::make_shared<FloatPlane>(context.targetRect);
    m_data.workingGamma = ColorManager::GetGamma(input.organization);
    m_data.focusRegions = settings.regions;

    // The focus map covers the picture alone, and so do the planes, whatever the input holds beyond it.
    const IntRect area = context.outputView->rect.Expanded(LookMargin(*context.params, context.imageRect))
                             .Intersection(input.rect)
                             .Intersection(context.targetRect);
    // MainRenderStage may give the planes' memory back as it reads them, so each block with a lens
    // blur starts with new ones. Their shared rectangle also tells that stage where there are
    // pixels: with a margin of 10, an output of 0..100 in an input and picture of 0..105 gets
    // planes over 0..105, not -10..110.
    m_data.blurChannelPlanes.clear();
    for (const FloatPlane& plane : MakeFloatPlanes(context.outputView->organization.Channels(), area))
        m_data.blurChannelPlanes.push_back(std::make_shared<FloatPlane>(plane));
}
