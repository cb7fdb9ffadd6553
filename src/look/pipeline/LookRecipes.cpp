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

/// Part of a tile's progress, from and to.
struct Share {
    double from;
    double to;
};

/// The point `fraction` of the way through `share`. Its ends are the share's own bounds, exactly.
double At(const Share& share, double fraction)
{
    if (fraction == 0)
        return share.from;
    if (fraction == 1)
        return share.to;
    return share.from + (share.to - share.from) * fraction;
}

/// The part `part` of `share`, `part` given in fractions of it.
Share Within(const Share& share, const Share& part)
{
    return {At(share, part.from), At(share, part.to)};
}

/// The colour film's panels, in the order they run, with their shares of a tile's progress. They leave no gaps.
constexpr struct {
    Share basicTone, vignette, filmStrips, toneCurve, colorFilter, splitToning, infrared, focus, overlays, grain,
        border;
} kColorFilmShares{
    .basicTone = {0, 0.1},
    .vignette = {0.1, 0.2},
    .filmStrips = {0.2, 0.3},
    .toneCurve = {0.3, 0.4},
    .colorFilter = {0.4, 0.5}, // With the saturation of each hue.
    .splitToning = {0.5, 0.6},
    .infrared = {0.6, 0.7},
    .focus = {0.7, 0.8},
    .overlays = {0.8, 0.9},
    .grain = {0.9, 0.95},
    .border = {0.95, 1},
};

/// The black-and-white panels, in the order they run, with their shares of a tile's progress. The gaps between
/// them (0.15 to 0.2, 0.3 to 0.35 and 0.8 to 0.9) are never reported: the progress jumps across them.
constexpr struct {
    Share basicTone, colorFilter, conversion, vignette, toneCurve, focus, overlays, grain, border;
} kBlackAndWhiteShares{
    .basicTone = {0, 0.05},
    .colorFilter = {0.05, 0.075},
    .conversion = {0.075, 0.1},
    .vignette = {0.1, 0.15},
    .toneCurve = {0.2, 0.3},
    .focus = {0.35, 0.5},
    .overlays = {0.5, 0.6},
    .grain = {0.6, 0.8},
    .border = {0.9, 1},
};

/// The steps of the basic tone panel, with their parts of the panel's share.
constexpr struct {
    Share clarity, shadowsHighlights, contrastAndExposure, vibranceAndSaturation;
} kBasicToneParts{
    .clarity = {0, 0.2},
    .shadowsHighlights = {0.2, 0.4},
    .contrastAndExposure = {0.4, 0.8},
    .vibranceAndSaturation = {0.8, 1},
};

/// The steps of the infrared film, with their parts of its share. The luminance is made before the look's first
/// step, so its part reports nothing of its own.
constexpr struct {
    Share luminance, halation, film;
} kInfraredParts{
    .luminance = {0, 0.4},
    .halation = {0.4, 0.7},
    .film = {0.7, 1},
};

/// Puts a look together, one panel at a time. A panel that would change nothing adds no step.
class Recipe {
public:
    Recipe(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline)
        : m_context(context), m_params(*context.params), m_data(pipeline.LookData()),
          m_createdMillisecond(pipeline.CreatedMillisecond()), m_transforms(m_data.Transforms()),
          m_intensity(ClampToUnit(GetParamPercent(m_params, Key::OutputIntensity)))
    {}

    /// Each panel reports in its share of the tile's progress.
    LookSequence ColorFilm() &&
    {
        const auto& shares = kColorFilmShares;
        const auto infrared = InfraredSettings::From(m_params, m_transforms);

        KeepUntouched(kColor, &LookImages::untouchedColor);
        AddInfraredLuminance(infrared);
        AddBasicTone(shares.basicTone);
        ReportIn(shares.vignette);
        m_look.AddPixelOperation(ApplyVignette, VignetteSettings::From(m_context), kColor);
        ReportIn(shares.filmStrips);
        m_look.AddPixelOperation(ApplyFilmStrips, FilmStripsSettings::From(m_params, m_transforms), kColor);
        ReportIn(shares.toneCurve);
        AddToneCurve(m_data.colorToneTable, kColor);
        ReportIn(shares.colorFilter);
        m_look.AddPixelOperation(ApplyColorFilter, ColorFilterSettings::From(m_params, m_transforms), kColor);
        m_look.AddPixelOperation(ApplyHueSaturation, HueSaturationSettings::From(m_params, m_transforms), kColor);
        ReportIn(shares.splitToning);
        m_look.AddPixelOperation(ApplyColorFilmSplitToning, SplitToningSettings::ForColorFilm(m_params, m_transforms),
                                 kColor);
        AddInfraredFilm(infrared, shares.infrared);
        ReportIn(shares.focus);
        AddFocus(kColor);
        AddClamp(kColor);
        ReportIn(shares.overlays);
        AddOverlays(m_data.lightAndTextureLayers, kColor, false);
        ReportIn(shares.grain);
        AddGrain(ApplyColorFilmGrain, kColor);
        BlendBackTo(&LookImages::untouchedColor, kColor);
        ReportIn(shares.border);
        AddOverlays(m_data.borderLayers, kColor, true);
        return std::move(m_look);
    }

    /// The output intensity weakens only what follows the conversion to grey.
    LookSequence BlackAndWhite() &&
    {
        const auto& shares = kBlackAndWhiteShares;

        AddBasicTone(shares.basicTone);
        ReportIn(shares.colorFilter);
        m_look.AddPixelOperation(ApplyColorFilter, ColorFilterSettings::From(m_params, m_transforms), kColor);
        ReportIn(shares.conversion);
        m_look.AddPixelStep([mixer = BlackAndWhiteSettings::From(m_params, m_transforms)](LookImages& images) {
            ConvertToBlackAndWhite(mixer, images.color, images.gray);
        });

        KeepUntouched(kGray, &LookImages::untouchedGray);
        ReportIn(shares.vignette);
        m_look.AddPixelOperation(ApplyVignette, VignetteSettings::From(m_context), kGray);
        ReportIn(shares.toneCurve);
        AddToneCurve(m_data.grayToneTable, kGray);
        ReportIn(shares.focus);
        AddFocus(kGray);
        if (Organization().hasAlpha)
            AddClamp(kGray);
        ReportIn(shares.overlays);
        AddOverlays(m_data.lightAndTextureLayers, kGray, false);
        ReportIn(shares.grain);
        AddGrain(ApplyBlackAndWhiteGrain, kGray);
        BlendBackTo(&LookImages::untouchedGray, kGray);
        ReportIn(shares.border);
        AddOverlays(m_data.borderLayers, kGray, true);

        const auto toning = SplitToningSettings::ForBlackAndWhite(m_params, m_transforms, m_intensity);
        m_look.AddPixelStep(
            [toning](LookImages& images) { ApplyBlackAndWhiteSplitToning(toning, images.gray, images.color); });
        return std::move(m_look);
    }

private:
    const PixelOrganization& Organization() const { return m_context.outputView->organization; }

    /// The steps added from now on report in `share`.
    void ReportIn(const Share& share) { m_look.ReportIn(share.from, share.to); }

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

    /// Clarity, shadows and highlights, contrast and exposure, then vibrance and saturation.
    void AddBasicTone(const Share& share)
    {
        if (!GetParamBool(m_params, Key::EnableBasic)) {
            ReportIn(share);
            return;
        }
        const auto& parts = kBasicToneParts;

        const ImageStatistics statistics = AggregateImageStatistics(m_data.statsPerPart);
        ReportIn(Within(share, parts.clarity));
        AddClarity(ClaritySettings::From(m_params));
        ReportIn(Within(share, parts.shadowsHighlights));
        m_look.AddPixelOperation(RecoverShadowsHighlights, ShadowsHighlightsCurve::From(m_params, statistics), kColor);
        ReportIn(Within(share, parts.contrastAndExposure));
        if (const auto contrast = ContrastSettings::From(m_params, statistics)) {
            const float exposure = GetParamFloat(m_params, Key::Exposure);
            m_look.AddPixelOperation(ApplyContrastAndRange, contrast, kColor);
            m_look.AddPixelOperation(ApplyExposure, ExposureSettings::From(exposure, Organization().colorSpace),
                                     kColor);
        }
        ReportIn(Within(share, parts.vibranceAndSaturation));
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

    /// The halation of the infrared light and the film made of it, after the luminance.
    void AddInfraredFilm(const std::optional<InfraredSettings>& infrared, const Share& share)
    {
        if (!infrared) {
            ReportIn(share);
            return;
        }
        const auto& parts = kInfraredParts;
        ReportIn(Within(share, parts.luminance));
        ReportIn(Within(share, parts.halation));
        if (const auto halation = HalationSettings::From(m_context))
            AddNeighbourhoodOperation(ApplyFocus, std::optional(FocusSettings{halation}), kGray);
        ReportIn(Within(share, parts.film));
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
