/*
 * Shapes tones in two stages: a contrast curve that steepens or flattens around a pivot, then a
 * wider range through deeper blacks and lifted highlights. The pivot and the strength of the
 * highlight lift come from the image's mean colour, the rest from the sliders. After each stage
 * RestoreHue gets the colour from before it as the reference, and values are clamped to 0 to 1
 * only on storing.
 */
#include "look/operations/Contrast.h"

#include "look/operations/LookValues.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Contrast.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// A cubic from (0, 0) to (1, 1).
HWY_INLINE Floats SteepContrastCurve(Floats v, float pivot, float strength)
{
    // This coefficient makes the pivot a fixed point, with darker tones lowered and lighter ones
    // raised. For pivot 0.5 and strength 1.5 it is -1, which takes 0.25 to about 0.203 and 0.75 to
    // about 0.797.
    const float cubic = -strength / (pivot + 1);
    return InsideUnit(v, ((cubic * v + strength) * v + (1 - cubic - strength)) * v);
}

/// Pulls tones towards the pivot; above it, the curve is the mirror image of the one below.
HWY_INLINE Floats SoftContrastCurve(Floats v, float pivot, float strength)
{
    const Mask above = v > pivot;
    const Floats x = Clamp01(IfThenElse(above, 1.F - v, v));
    const Floats far = IfThenElse(above, Splat(pivot), Splat(1 - pivot));
    // The root term equals x where x is 1 - far, which is the pivot from either side, so the two
    // halves meet there. For pivot 0.5 and strength 0.8, 0.25 rises to about 0.344.
    const Floats pulled = (1 - strength) * x + strength * (Sqrt(far * far + 4.F * x) - (far + x));
    return InsideUnit(v, IfThenElse(above, 1.F - pulled, pulled));
}

HWY_INLINE Floats HighlightCurve(Floats v)
{
    const Floats rest = 1.F - v;
    // Joins the line before it at 0.7 with the same value, 0.9, and the same slope, 1.5, and ends
    // flat at 1. In between it slightly exceeds 1, by about 0.008 at 0.88, which the clamp on
    // storing cuts off.
    const Floats shoulder = 1.F + rest * rest * (5.F / 3 - (250.F / 27) * rest);
    return InsideUnit(v, IfThenElse(v <= 0.5F, 1.2F * v, IfThenElse(v <= 0.7F, 1.5F * v - 0.15F, shoulder)));
}

HWY_INLINE Rgb WidenRange(const ContrastSettings& settings, Rgb color)
{
    // White stays at 1 while black moves down: with a shift of 0.25, 0.2 becomes 0.
    if (const float shift = settings.blackShift; shift > 0)
        color = Each(color, [&](Floats v) { return InsideUnit(v, v * (1 + shift) - shift); });

    const Rgb rise = Each(color, [&](Floats v) { return HighlightCurve(v) - v; });
    // One boost for all three channels keeps the differences between them.
    const Floats boost = settings.highlightBoost * (0.3F * rise.r + 0.6F * rise.g + 0.1F * rise.b);
    return Each(color, [&](Floats v) { return v + boost; });
}

void AdjustContrast(const ContrastSettings& shared, OVImageBuffer& image)
{
    // A copy of its own, which no store can change, so that the curves' constants are worked out once for all runs.
    const ContrastSettings settings = shared;
    const auto steepen = [&](Floats v) { return SteepContrastCurve(v, settings.pivot, settings.steepening); };
    const auto flatten = [&](Floats v) { return SoftContrastCurve(v, settings.pivot, settings.flattening); };

    for (const Run run : Runs(image.rect)) {
        Rgb color = LoadRgb(image, run);
        if (settings.steepening > 0)
            color = RestoreHue(Each(color, steepen), color);
        else if (settings.flattening > 0)
            color = RestoreHue(Each(color, flatten), color);
        if (settings.blackShift > 0 || settings.highlightBoost > 0)
            color = RestoreHue(WidenRange(settings, color), color);
        StoreRgb(Clamp01(color), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(AdjustContrast);

std::optional<ContrastSettings> ContrastSettings::From(const MediaParams& params, const ImageStatistics& statistics)
{
    const auto contrast = float(GetParamInt(params, Key::Contrast));
    const float deepening = std::max(-GetParamPercent(params, Key::Shadows), 0.F);
    const float boost = std::max(GetParamPercent(params, Key::Highlights), 0.F);
    // Exposure alone still yields settings. All strengths are then 0, and the pass just clamps the
    // colours.
    if (contrast == 0 && deepening == 0 && boost == 0 && GetParamFloat(params, Key::Exposure) == 0)
        return {};

    const float luma = MeanLuma(statistics.mean);
    const auto deviation = [&](int channel) { return std::abs(ClampToUnit(statistics.mean[channel]) - luma); };
    // The weighted distance of the channel means from their luma: 0 for a grey average, which
    // leaves the highlight boost whole, while 0.1 cuts it to about 37 percent.
    const float colorfulness = MeanLuma({deviation(0), deviation(1), deviation(2)});
    // Follows the mean luma at a quarter of its distance from 0.52: a luma of 0.2 gives 0.44. A
    // black image takes the middle.
    const float pivot = luma > 0 ? std::clamp((luma - 0.52F) * 0.25F + 0.52F, 0.4F, 0.6F) : 0.5F;

    // Any steeper, and the cubic would no longer rise everywhere.
    const float steepest = (1 + pivot) / pivot;
    return ContrastSettings{.pivot = pivot,
                            .steepening = std::clamp(contrast / 33.3F, 0.F, steepest),
                            .flattening = std::max(contrast / -125, 0.F),
                            .blackShift = deepening / 4,
                            .highlightBoost = boost * std::exp(-10 * colorfulness)};
}

void ApplyContrastAndRange(const ContrastSettings& settings, OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(AdjustContrast)(settings, image);
}

#endif
