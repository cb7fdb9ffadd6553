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

HWY_INLINE Floats Screened(float opacity, Floats v, Floats light)
{
    return Clamp01(light * opacity) * (1.F - v) + v;
}

void ScreenGlow(float opacity, const OVImageBuffer& glow, OVImageBuffer& image, const AbortTester& abortTester)
{
    for (const Run run : Runs(image.rect, &abortTester))
        UpdateColors(image, glow, run, [&](Floats v, Floats light) { return Screened(opacity, v, light); });
}

/// The same for a stripe of samples of colour alone, without alpha: `count` of each row of `image` from sample `first`
/// on, from `light`, which holds as many for each row, row after row.
void ScreenStripe(float opacity, const float* __restrict light, int first, int count, OVImageBuffer& image)
{
    // The processor does not foresee a walk down the rows.
    constexpr int kRowsAhead = 16;
    const auto row = [&](int y) {
        return image.At<float>(image.rect.left, image.rect.top + std::min(y, image.Height() - 1)) + first;
    };
    for (int y = 0; y < image.Height(); ++y, light += count) {
        const float* ahead = row(y + kRowsAhead);
        for (const int offset : {0, count / 2, count - 1})
            __builtin_prefetch(ahead + offset, 1);

        float* __restrict samples = row(y);
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) {
            const Floats screened =
                Screened(opacity, hn::LoadU(kFloatTag, samples + i), hn::LoadU(kFloatTag, light + i));
            hn::StoreU(screened, kFloatTag, samples + i);
        }
        if (i < count) {
            HWY_ALIGN float lastLight[kLanes] = {};
            HWY_ALIGN float last[kLanes] = {};
            std::copy(light + i, light + count, lastLight);
            std::copy(samples + i, samples + count, last);
            hn::Store(Screened(opacity, hn::Load(kFloatTag, last), hn::Load(kFloatTag, lastLight)), kFloatTag, last);
            std::copy_n(last, count - i, samples + i);
        }
    }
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
HWY_EXPORT(ScreenStripe);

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

namespace {

/// Blurs the highlights of `image` into `glow`, or hands the blurred ones to `takeColumns`.
void BlurHighlights(const HalationSettings& settings, const OVImageBuffer& image, OVImageBuffer& glow,
                    const AbortTester& abortTester, const Spread& spread, const TakeBlurredColumns& takeColumns = {})
{
    // The highlights of each band are extracted just before the blur's row pass reads them.
    const auto extract = [&](const IntRect& band) {
        OVImageBuffer part(glow, band);
        HWY_DYNAMIC_DISPATCH(ExtractHighlights)(settings.threshold, OVImageBuffer(image, band), part, abortTester);
        CopyAlpha(OVImageBuffer(image, band), part);
    };
    GaussianBlur(glow, glow, settings.sigma, abortTester, BlurEdges::Replicate, spread, extract, takeColumns);
}

} // namespace

void MakeHalationGlow(const HalationSettings& settings, const OVImageBuffer& image, OVImageBuffer& glow,
                      const AbortTester& abortTester, const Spread& spread)
{
    BlurHighlights(settings, image, glow, abortTester, spread);
}

void ScreenHalationGlow(const HalationSettings& settings, const OVImageBuffer& glow, OVImageBuffer& image,
                        const AbortTester& abortTester)
{
    OVImageBuffer part(image, glow.rect);
    HWY_DYNAMIC_DISPATCH(ScreenGlow)(settings.opacity, OVImageBuffer(glow, part.rect), part, abortTester);
}

void ApplyHalation(const HalationSettings& settings, OVImageBuffer& image, OVImageBuffer& scratch,
                   const AbortTester& abortTester, const Spread& spread)
{
    if (image.organization.hasAlpha) {
        MakeHalationGlow(settings, image, scratch, abortTester, spread);
        spread.OverRows(image.rect, kRowsAtOnce, [&](const IntRect& band) {
            ScreenHalationGlow(settings, OVImageBuffer(scratch, band), image, abortTester);
        });
        return;
    }

    // Without alpha every sample is screened alike, so the glow is screened on as the blur finishes each stripe.
    const auto screen = [&](int first, int count, const float* glow) {
        HWY_DYNAMIC_DISPATCH(ScreenStripe)(settings.opacity, glow, first, count, image);
    };
    BlurHighlights(settings, image, scratch, abortTester, spread, screen);
}

#endif
