#include "look/operations/Halation.h"

#include "look/operations/GaussianBlur.h"
#include "look/operations/LookMargin.h"
#include "look/operations/LookValues.h"
#include "look/operations/WorkingImage.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Halation.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void ExtractHighlights(float threshold, const OVImageBuffer& image, OVImageBuffer& glow, const AbortTester& abortTester)
{
    const auto highlight = [&](Floats v) {
        return IfThenElseZero(v >= threshold,
                              IfThenElse(v > 1.F, Splat(1), SmoothStep((v - threshold) * (1 / (1 - threshold)))));
    };
    for (const Run run : Runs(image.rect, &abortTester))
        MapColors(image, glow, run, highlight);
}

void ScreenGlow(float opacity, const OVImageBuffer& glow, OVImageBuffer& image, const AbortTester& abortTester)
{
    for (const Run run : Runs(image.rect, &abortTester))
        UpdateColors(image, glow, run,
                     [&](Floats v, Floats light) { return Clamp01(light * opacity) * (1.F - v) + v; });
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace {

/// The fewest rows a thread takes at once in the steps around the blur.
constexpr int kRowsAtOnce = 16;

} // namespace

HWY_EXPORT(ExtractHighlights);
HWY_EXPORT(ScreenGlow);

std::optional<HalationSettings> HalationSettings::From(const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    const float opacity = GetParamPercent(params, Key::HalationOpacity);
    if (!GetParamBool(params, Key::EnableInfrared) || opacity <= 0)
        return {};
    return HalationSettings{.threshold = float(0.7 - 0.5 * GetParamDouble(params, Key::HalationSpread) * 0.01),
                            .sigma = HalationRadius(params, context.imageRect) / context.inverseMeanScale,
                            .opacity = opacity};
}

void ApplyHalation(const HalationSettings& settings, OVImageBuffer& image, OVImageBuffer& scratch,
                   const AbortTester& abortTester, const Spread& spread)
{
    spread.OverRows(image.rect, kRowsAtOnce, [&](const IntRect& band) {
        OVImageBuffer glow(scratch, band);
        HWY_DYNAMIC_DISPATCH(ExtractHighlights)(settings.threshold, OVImageBuffer(image, band), glow, abortTester);
        CopyAlpha(OVImageBuffer(image, band), glow);
    });
    GaussianBlur(scratch, scratch, settings.sigma, abortTester, BlurEdges::Replicate, spread);
    spread.OverRows(image.rect, kRowsAtOnce, [&](const IntRect& band) {
        OVImageBuffer part(image, band);
        HWY_DYNAMIC_DISPATCH(ScreenGlow)(settings.opacity, OVImageBuffer(scratch, band), part, abortTester);
    });
}

#endif
