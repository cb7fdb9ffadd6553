#include "look/lensblur/LensBlurSettings.h"

#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/operations/LookValues.h"

#include <numbers>

namespace {

// Shares of the picture's diagonal.
constexpr float kFullRadius = 0.05F;
constexpr float kCoarsestGrain = 0.005F;

constexpr float kStrongestGrain = 0.2F;
constexpr float kStrongestBoost = 20;
constexpr float kWidestSmoothing = 5;

// Every value keeps to what its control offers, whatever a file says: below no zoom, for one, the kernel and the cost
// of a render would grow without bound.

int GetParamWithin(const MediaParams& params, FourCC key, int least, int most)
{
    return std::clamp(GetParamInt(params, key), least, most);
}

/// A percentage as a share of 0 to 1, or of -1 to 1.
float GetShareWithin(const MediaParams& params, FourCC key, float least = 0)
{
    return std::clamp(GetParamPercent(params, key), least, 1.F);
}

} // namespace

int EffectiveBokehAmount(const MediaParams& params)
{
    const std::int64_t product =
        std::int64_t{GetParamInt(params, Key::OutputIntensity)} * GetParamInt(params, Key::BokehAmount);
    return static_cast<int>(std::clamp<std::int64_t>(product / 100, 0, 100));
}

bool IsLensBlurActive(const MediaParams& params)
{
    return EffectiveBokehAmount(params) > 0 && GetParamBool(params, Key::EnableBokeh);
}

ApertureSettings ApertureSettingsFrom(const MediaParams& params)
{
    return {.shapeName = GetParamText(params, Key::ApertureShape),
            .curvaturePercent = GetParamWithin(params, Key::ApertureCurvature, -100, 100),
            .rotationDegrees = GetParamInt(params, Key::ApertureRotation),
            .creamyPercent = GetParamWithin(params, Key::BokehCreamy, -100, 100),
            .zoomPercent = GetParamWithin(params, Key::BokehZoom, 0, 100),
            .legacyKernels = GetParamBool(params, Key::UseLegacyKernels)};
}

LensBlurSettings LensBlurSettings::From(const MediaParams& params, const IntRect& image)
{
    LensBlurSettings settings;
    settings.regions.FromString(GetParamText(params, Key::FocusRegions));
    settings.aperture = ApertureSettingsFrom(params);

    // The zoom lengthens the disc by its factor; shrinking both axes by the root of that keeps its area.
    const float amount = float(EffectiveBokehAmount(params)) * 0.01F;
    const float rootOfZoom = std::sqrt(BokehZoomFactor(settings.aperture.zoomPercent));
    settings.radius = ImageDiagonal(image) * amount * kFullRadius / rootOfZoom;
    settings.binsPerPixel = amount * float(settings.aperture.zoomPercent) * 0.01F * rootOfZoom + 1;
    settings.twist = GetShareWithin(params, Key::BokehTwist, -1) * std::numbers::pi_v<float> / 2;

    const float selection = GetShareWithin(params, Key::HighlightSelectionThreshold);
    const float boost = GetShareWithin(params, Key::HighlightBoostAmount);
    if (selection > 0 && boost > 0) {
        settings.highlightThreshold = 1 - selection * selection;
        settings.highlightBoost = 1 + kStrongestBoost * boost * boost;
    }

    settings.invertSelection = GetParamBool(params, Key::InvertSelection);
    settings.selectionEdgeSharpness = GetShareWithin(params, Key::SharpenSelectionEdge);
    settings.selectionSmoothing = float(GetParamWithin(params, Key::SmoothBlending, 0, 100)) * 0.01F * kWidestSmoothing;

    // Grain that is finer than a pixel shows as fainter grain of that size.
    const float size =
        (GetShareWithin(params, Key::BokehGrainSize) * 0.9F + 0.1F) * ImageDiagonal(image) * kCoarsestGrain;
    const float strength = GetShareWithin(params, Key::BokehGrainStrength);
    settings.grainAmplitude = strength * kStrongestGrain * ClampToUnit(size);
    settings.grainScale = std::max(size, 1.F);
    return settings;
}

int LensBlurSettings::Margin() const
{
    const float creamy = float(std::max(aperture.creamyPercent, 0)) * 0.01F;
    const Vector2<int> reach = KernelBoundingSize(radius, BokehZoomFactor(aperture.zoomPercent), creamy, 1, 0);
    return std::max(reach.x, reach.y);
}
