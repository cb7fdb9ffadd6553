#include "look/pipeline/LookRecipes.h"

#include "look/pipeline/VelumineRenderPipeline.h"

#include "look/filter/PointText.h"
#include "look/operations/BlackAndWhite.h"
#include "look/operations/Clarity.h"
#include "look/operations/ColorFilter.h"
#include "look/operations/Contrast.h"
#include "look/operations/Exposure.h"
#include "look/operations/Focus.h"
#include "look/operations/Grain.h"
#include "look/operations/HueSaturation.h"
#include "look/operations/Infrared.h"
#include "look/operations/LookMargin.h"
#include "look/operations/LookValues.h"
#include "look/operations/ShadowsHighlights.h"
#include "look/operations/SplitToning.h"
#include "look/operations/ToneCurve.h"
#include "look/operations/Vibrance.h"
#include "look/operations/Vignette.h"

namespace {

constexpr LookImage kColor = &LookImages::color;
constexpr LookImage kGray = &LookImages::gray;

/// Puts a look together, one panel at a time. A panel that would change nothing adds no step.
class Recipe {
public:
    Recipe(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline)
        : m_context(context), m_params(*context.params), m_data(pipeline.LookData()),
          m_createdMillisecond(pipeline.CreatedMillisecond()), m_transforms(m_data.Transforms()),
          m_intensity(ClampToUnit(GetParamPercent(m_params, Key::OutputIntensity)))
    {}

    /// Each panel reports in its share of the tile's progress, as the comments give them.
    LookSequence ColorFilm() &&
    {
        const auto infrared = InfraredSettings::From(m_params, m_transforms);

        KeepUntouched(kColor, &LookImages::untouchedColor);
        AddInfraredLuminance(infrared);
        AddBasicTone(0, 0.1);
        m_look.ReportIn(0.1, 0.2);
        m_look.AddPixelOperation(ApplyVignette, VignetteSettings::From(m_context), kColor);
        m_look.ReportIn(0.2, 0.3);
        m_look.AddPixelOperation(ApplyFilmStrips, FilmStripsSettings::From(m_params, m_transforms), kColor);
        m_look.ReportIn(0.3, 0.4);
        AddToneCurve(m_data.colorToneTable, kColor);
        m_look.ReportIn(0.4, 0.5);
        m_look.AddPixelOperation(ApplyColorFilter, ColorFilterSettings::From(m_params, m_transforms), kColor);
        m_look.AddPixelOperation(ApplyHueSaturation, HueSaturationSettings::From(m_params, m_transforms), kColor);
        m_look.ReportIn(0.5, 0.6);
        m_look.AddPixelOperation(ApplyColorFilmSplitToning, SplitToningSettings::ForColorFilm(m_params, m_transforms),
                                 kColor);
        AddInfraredFilm(infrared, 0.6, 0.7);
        m_look.ReportIn(0.7, 0.8);
        AddFocus(kColor);
        AddClamp(kColor);
        m_look.ReportIn(0.8, 0.9);
        AddOverlays(m_data.lightAndTextureLayers, kColor, false);
        m_look.ReportIn(0.9, 0.95);
        AddGrain(ApplyColorFilmGrain, kColor);
        BlendBackTo(&LookImages::untouchedColor, kColor);
        m_look.ReportIn(0.95, 1);
        AddOverlays(m_data.borderLayers, kColor, true);
        return std::move(m_look);
    }

    /// The output intensity weakens only what follows the conversion to grey. The gaps between the shares of the
    /// progress are never reported.
    LookSequence BlackAndWhite() &&
    {
        AddBasicTone(0, 0.05);
        m_look.ReportIn(0.05, 0.075);
        m_look.AddPixelOperation(ApplyColorFilter, ColorFilterSettings::From(m_params, m_transforms), kColor);
        m_look.ReportIn(0.075, 0.1);
        m_look.AddPixelStep([mixer = BlackAndWhiteSettings::From(m_params, m_transforms)](LookImages& images) {
            ConvertToBlackAndWhite(mixer, images.color, images.gray);
        });

        KeepUntouched(kGray, &LookImages::untouchedGray);
        m_look.ReportIn(0.1, 0.15);
        m_look.AddPixelOperation(ApplyVignette, VignetteSettings::From(m_context), kGray);
        m_look.ReportIn(0.2, 0.3);
        AddToneCurve(m_data.grayToneTable, kGray);
        m_look.ReportIn(0.35, 0.5);
        AddFocus(kGray);
        if (Organization().hasAlpha)
            AddClamp(kGray);
        m_look.ReportIn(0.5, 0.6);
        AddOverlays(m_data.lightAndTextureLayers, kGray, false);
        m_look.ReportIn(0.6, 0.8);
        AddGrain(ApplyBlackAndWhiteGrain, kGray);
        BlendBackTo(&LookImages::untouchedGray, kGray);
        m_look.ReportIn(0.9, 1);
        AddOverlays(m_data.borderLayers, kGray, true);

        const auto toning = SplitToningSettings::ForBlackAndWhite(m_params, m_transforms, m_intensity);
        m_look.AddPixelStep(
            [toning](LookImages& images) { ApplyBlackAndWhiteSplitToning(toning, images.gray, images.color); });
        return std::move(m_look);
    }

private:
    const PixelOrganization& Organization() const { return m_context.outputView->organization; }

    std::optional<float> AmountIfSet(FourCC key) const
    {
        const float amount = GetParamPercent(m_params, key);
        return amount != 0 ? std::optional(amount) : std::nullopt;
    }

    template <typename Settings, typename Operation>
    void AddNeighbourhoodOperation(Operation operation, const std::optional<Settings>& settings, LookImage image)
    {
        if (!settings)
            return;
        m_look.AddNeighbourhoodStep([=, abortTester = m_context.abortTester](LookImages& images, const Spread& spread,
                                                                             ProgressUpdateSink& progress) {
            if constexpr (std::is_invocable_v<Operation, const Settings&, OVImageBuffer&, const AbortTester&,
                                              const Spread&, ProgressUpdateSink*>)
                operation(*settings, images.*image, *abortTester, spread, &progress);
            else
                operation(*settings, images.*image, *abortTester, spread);
        });
    }

    /// Clarity, shadows and highlights, contrast and exposure, then vibrance and saturation, in the fifths 1, 1, 2
    /// and 1 of the panel's share.
    void AddBasicTone(double from, double to)
    {
        if (!GetParamBool(m_params, Key::EnableBasic)) {
            m_look.ReportIn(from, to);
            return;
        }
        const auto at = [&](double part) { return from + (to - from) * part; };

        const ImageStatistics statistics = AggregateImageStatistics(m_data.statsPerPart);
        m_look.ReportIn(from, at(0.2));
        AddClarity(ClaritySettings::From(m_params));
        m_look.ReportIn(at(0.2), at(0.4));
        m_look.AddPixelOperation(RecoverShadowsHighlights, ShadowsHighlightsCurve::From(m_params, statistics), kColor);
        m_look.ReportIn(at(0.4), at(0.8));
        if (const auto contrast = ContrastSettings::From(m_params, statistics)) {
            const float exposure = GetParamFloat(m_params, Key::Exposure);
            m_look.AddPixelOperation(ApplyContrastAndRange, contrast, kColor);
            m_look.AddPixelOperation(ApplyExposure, ExposureSettings::From(exposure, Organization().colorSpace),
                                     kColor);
        }
        m_look.ReportIn(at(0.8), to);
        m_look.AddPixelOperation(ApplyVibrance, AmountIfSet(Key::Vibrance), kColor);
        m_look.AddPixelOperation(ApplyBasicSaturation, AmountIfSet(Key::BasicSaturation), kColor);
    }

    /// Looks the image up in the table that the set-up stage made.
    void AddToneCurve(const std::shared_ptr<OVImageBuffer>& table, LookImage image)
    {
        if (GetParamBool(m_params, Key::EnableToneCurve) && table)
            m_look.AddPixelOperation(ApplyToneCurve, std::optional(ToneCurveTable::FromRamp(*table)), image);
    }

    void AddInfraredLuminance(const std::optional<InfraredSettings>& infrared)
    {
        if (infrared)
            m_look.AddPixelStep(
                [=](LookImages& images) { MakeInfraredLuminance(*infrared, images.color, images.gray); });
    }

    /// The luminance, which is made before the first step, the halation and the film, in the shares 0.4, 0.3 and 0.3
    /// of the panel's.
    void AddInfraredFilm(const std::optional<InfraredSettings>& infrared, double from, double to)
    {
        if (!infrared) {
            m_look.ReportIn(from, to);
            return;
        }
        const auto at = [&](double part) { return from + (to - from) * part; };
        m_look.ReportIn(from, at(0.4));
        m_look.ReportIn(at(0.4), at(0.7));
        if (const auto halation = HalationSettings::From(m_context))
            AddNeighbourhoodOperation(ApplyFocus, std::optional(FocusSettings{halation}), kGray);
        m_look.ReportIn(at(0.7), to);
        m_look.AddPixelStep([=](LookImages& images) { ApplyInfraredFilm(*infrared, images.gray, images.color); });
    }

    /// The detail is added to each patch from the smoothing that the clarity stage made of the whole picture.
    void AddClarity(const std::optional<ClaritySettings>& settings)
    {
        if (!settings)
            return;
        m_look.AddPixelStep([settings = *settings, &smoothing = m_data.claritySmoothing](LookImages& images) {
            AddClarityDetail(settings, smoothing.BorrowedView(images.color.rect), images.color);
        });
    }

    /// The sharpened pixels are mixed in with the pixel steps that follow, and so only where the tile needs them, not
    /// over its margin.
    void AddFocus(LookImage image)
    {
        const auto settings = FocusSettings::From(m_context);
        if (!settings)
            return;
        m_look.AddNeighbourhoodStep([=, abortTester = m_context.abortTester](LookImages& images, const Spread& spread,
                                                                             ProgressUpdateSink& progress) {
            images.aside =
                ApplyFocusLeavingSharpening(*settings, images.*image, *abortTester, spread, &progress, images.stored);
        });
        m_look.AddPixelStep([=](LookImages& images) {
            if (!images.aside.rect.IsEmpty())
                FinishSharpening(*settings, images.aside, images.*image);
        });
    }

    void AddClamp(LookImage image)
    {
        m_look.AddPixelStep([image](LookImages& images) { ClampColors(images.*image); });
    }

    /// The border is composited whole, wherever the point of protection lies.
    void AddOverlays(const TextureLayerList& layers, LookImage image, bool border)
    {
        if (!GetParamBool(m_params, Key::EnableTexture) || layers.Count() == 0)
            return;
        float opacity = 1;
        float protect = 0;
        RelativePoint centre;
        if (!border) {
            opacity = float(GetParamInt(m_params, Key::TextureOpacity)) * 0.01F;
            protect = float(GetParamInt(m_params, Key::ProtectCenter)) * 0.01F;
            if (m_params.Contains(Key::TextureCenter))
                centre = ParsePointText(GetParamText(m_params, Key::TextureCenter));
        }
        m_look.AddReportingPixelStep([layers, image, picture = m_context.targetRect, opacity, protect,
                                      centre](LookImages& images, ProgressUpdateSink& progress) {
            layers.ApplyAll(picture, progress, images.*image, opacity, protect, centre.x, centre.y);
        });
    }

    void AddGrain(void (*applyGrain)(const GrainSettings&, OVImageBuffer&), LookImage image)
    {
        if (!m_data.grainDisabled)
            m_look.AddPixelOperation(applyGrain, GrainSettings::From(m_context, m_createdMillisecond), image);
    }

    void KeepUntouched(LookImage image, LookImage copy)
    {
        if (m_intensity < 1)
            m_look.AddPixelStep([=](LookImages& images) { (images.*copy).CopyFrom(images.color.rect, images.*image); });
    }

    void BlendBackTo(LookImage copy, LookImage image)
    {
        if (m_intensity < 1) {
            m_look.AddPixelStep([=, intensity = m_intensity](LookImages& images) {
                BlendByIntensity(intensity, images.*copy, images.*image);
            });
        }
    }

    const RenderBlockContext& m_context;
    const MediaParams& m_params;
    const LookRenderData& m_data;
    const int m_createdMillisecond;
    const SrgbTransforms m_transforms;
    const float m_intensity;
    LookSequence m_look;
};

} // namespace

bool MayReadNeighbours(const MediaParams& params)
{
    // The conditions under which the recipes add neighbourhood steps, or wider ones.
    const bool clarity = GetParamInt(params, Key::Clarity) != 0;
    const bool halation =
        GetParamBool(params, Key::EnableInfrared) && GetParamPercent(params, Key::HalationOpacity) > 0;
    const bool focus = GetParamBool(params, Key::EnableFocus) &&
                       (FocusBlurAmount(params) > 0 || GetParamDouble(params, Key::SharpenAmount) > 0);
    return clarity || halation || focus;
}

LookSequence ColorFilmSequence(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline)
{
    return Recipe(context, pipeline).ColorFilm();
}

LookSequence BlackAndWhiteSequence(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline)
{
    return Recipe(context, pipeline).BlackAndWhite();
}
