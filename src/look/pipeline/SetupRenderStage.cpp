#include "look/pipeline/SetupRenderStage.h"

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/product/Preferences.h"
#include "look/operations/LookMargin.h"
#include "look/operations/ToneCurve.h"

namespace {

bool CanCarryLook(const OVImageBuffer& image)
{
    const PixelOrganization& layout = image.organization;
    return layout.colorChannels == 3 && layout.FirstColorIndex() == 0 && image.bytesPerChannel <= 2;
}

} // namespace

RenderTaskList SetupRenderStage::CreateTasks(int /*partCount*/, const RenderBlockContext& context)
{
    return {MakeRenderTask(context, [this, &context](ProgressUpdateSink&) {
        context.abortTester->ThrowIfAborted();
        if (!context.inputView || !CanCarryLook(*context.inputView))
            throw RenderException();
        if (context.blockIndex == 0)
            SetUpRender(context);
    })};
}

IntRect SetupRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                       const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    return outputRect.Expanded(LookMargin(*context.params, context.imageRect));
}

void SetupRenderStage::SetUpRender(const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    const PixelOrganization& working = context.inputView->organization;

    m_data.grainDisabled = Pref::DisableGrain.Get() || !GetParamBool(params, Key::EnableGrain);
    m_data.transforms = SrgbTransforms(working);
    m_data.workingGamma = ColorManager::GetGamma(working);
    m_data.blurPreviewMode = context.requestKind == kFinalRenderKind ? BokehPreviewMode::Picture
                                                                     : GetParamCode(params, Key::BokehPreviewMode);

    m_data.textureLayers = TextureLayerList::Effects(params);
    m_data.borderLayers = TextureLayerList::Border(params);
    TextureLayerList::LoadTextures({&m_data.textureLayers, &m_data.borderLayers}, context.orientedTargetRect, params,
                                   context.partCount);

    ProgressRange unweighted; // The set-up takes no share of the render's progress.
    const FourCC mode = GetParamCode(params, Key::FilterMode);
    m_data.colorToneTable = m_data.grayToneTable = nullptr;
    if (mode == FilterMode::ColorFilm) {
        m_data.colorToneTable = MakeToneRamp(working, ToneCurveTable::kSize);
        BuildColorToneTable(context, unweighted, *m_data.colorToneTable);
    } else if (mode == FilterMode::BlackAndWhite) {
        m_data.grayToneTable = MakeToneRamp(PixelOrganization::Gray(), ToneCurveTable::kSize);
        BuildGrayToneTable(context, unweighted, *m_data.grayToneTable);
    }
}
