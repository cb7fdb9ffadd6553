/*
 * Runs halation, soft focus and sharpening in turn, the last two as mixes of the image with a
 * blurred copy. The steps up to the blur for the sharpening are common to both ways in; the final
 * mix is then either done at once or left to the caller, who passes the returned blur to
 * FinishSharpening. One scratch image holds the glow and then each blur, so a step has to be done
 * with it before the next one writes to it. Images with alpha are premultiplied in between.
 */
#include "look/operations/Focus.h"

#include "look/operations/GaussianBlur.h"
#include "look/operations/LookMargin.h"
#include "look/operations/LookValues.h"
#include "look/operations/WorkingImage.h"

#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Focus.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// 0 where the lens is sharp, rising to 1 towards the corners.
HWY_INLINE Floats LensFalloff(const FocusSettings::SoftFocus& soft, Run run)
{
    const float perPixel = 2 / MeanSide(soft.frame);
    const Floats dx = (run.Columns() - float(soft.frame.left + soft.frame.right) / 2) * perPixel;
    const float dy = (float(run.y) - float(soft.frame.top + soft.frame.bottom) / 2) * perPixel;
    // Lengths are in halves of the frame's mean side, so the frame's size does not matter. With a
    // lens of 1 the falloff starts at 0.4 / 1.414 = 0.28 from the centre and is full at 1.4 /
    // 1.414 = 0.99. Below a lens of 0.2 the offset is negative, and even the centre gets some
    // blur.
    const Floats distance = Sqrt(dx * dx + dy * dy) * 1.4142135F - (soft.lens * 0.5F - 0.1F);
    return Bias(Clamp01(distance), 0.95F - 0.55F * soft.lens);
}

void MixInBlur(const FocusSettings::SoftFocus soft, const OVImageBuffer& blurred, OVImageBuffer& image,
               const AbortTester& abortTester)
{
    const int alpha = image.organization.AlphaIndex();
    for (const Run run : Runs(image.rect, &abortTester)) {
        const Floats amount = soft.lens == 0 ? Splat(soft.amount) : LensFalloff(soft, run) * soft.amount;
        const auto mix = [&](Floats v, Floats blur) { return v + (blur - v) * amount; };
        UpdateColors(image, blurred, run, mix);
        // The colours are premultiplied, so alpha has to be mixed by the same amount to go on
        // matching them.
        if (image.organization.hasAlpha)
            StoreChannel(mix(LoadChannel(image, run, alpha), LoadChannel(blurred, run, alpha)), image, run, alpha);
    }
}

/// Asks `abortTester` after every row; without one, the tester of the thread's row checks.
void UnsharpMask(const FocusSettings::Sharpening sharpening, const OVImageBuffer& blurred, OVImageBuffer& image,
                 const AbortTester* abortTester)
{
    const auto sharpen = [&](Floats v, Floats blur) {
        // The threshold is soft: it fades the detail in over this range.
        constexpr float kSoftness = 100.F / 255;
        const Floats detail = v - blur;
        // The range of 0.39 lies half below and half above the threshold: at a threshold of 0.1, a
        // detail of 0.1 gets half the amount and one of 0.3 gets all of it.
        return v +
               detail * sharpening.amount * SmoothStep((Abs(detail) - sharpening.threshold) * (1 / kSoftness) + 0.5F);
    };

    const bool byBrightness = sharpening.brightnessOnly && image.organization.colorChannels == 3;
    for (const Run run : Runs(image.rect, abortTester)) {
        if (!byBrightness) {
            UpdateColors(image, blurred, run, sharpen);
            continue;
        }
        const Rgb color = LoadRgb(image, run);
        const Floats brightness = Brightness(color);
        // One gain for all three channels keeps their ratios: brightness sharpened from 0.5 to 0.6
        // multiplies each by 1.2. Black would divide by zero, so the Select below keeps such
        // pixels as they are.
        const Floats gain = sharpen(brightness, Brightness(LoadRgb(blurred, run))) / brightness;
        StoreRgb(Select(brightness > 0.F, color * gain, color), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(MixInBlur);
HWY_EXPORT(UnsharpMask);

namespace {

std::optional<FocusSettings::SoftFocus> SoftFocusFor(const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    const float amount = FocusBlurAmount(params);
    if (amount <= 0)
        return {};
    // A radius of 10 at an inverse scale of 2 gives a sigma of 5. The lower limit keeps the blur
    // from vanishing in small renderings, for GaussianBlur merely copies below 0.01.
    return {{.sigma = std::max(0.35, FocusBlurRadius(params, context.imageRect) / context.inverseMeanScale),
             .amount = amount,
             .lens = GetParamPercent(params, Key::BlurLens),
             .frame = context.targetRect}};
}

std::optional<FocusSettings::Sharpening> SharpeningFor(const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    // Written as a negation so that NaN, too, means no sharpening.
    if (!(GetParamDouble(params, Key::SharpenAmount) > 0.001))
        return {};
    // An amount of 100 becomes a factor of 5, and a threshold of 10 becomes 0.1.
    return {{.sigma = std::max(0.4, SharpenRadius(params, context.imageRect) / context.inverseMeanScale),
             .amount = GetParamFloat(params, Key::SharpenAmount) * 0.01F * 5,
             .threshold = GetParamFloat(params, Key::SharpenThreshold) * 0.01F,
             .brightnessOnly = GetParamBool(params, Key::SharpenBrightnessOnly)}};
}

} // namespace

std::optional<FocusSettings> FocusSettings::From(const RenderBlockContext& context)
{
    // Halation is decided on its own; the focus switch governs only the other two.
    FocusSettings settings{HalationSettings::From(context)};
    if (GetParamBool(*context.params, Key::EnableFocus)) {
        settings.softFocus = SoftFocusFor(context);
        settings.sharpening = SharpeningFor(context);
    }
    if (!settings.halation && !settings.softFocus && !settings.sharpening)
        return {};
    return settings;
}

namespace {

constexpr int kRowsAtOnce = 16;

/// Premultiplies, adds the halation, softens and blurs for the sharpening, which is left to be mixed in; returns that
/// blur, or an empty image without sharpening.
OVImageBuffer FocusUpToSharpening(const FocusSettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                                  const Spread& spread, ProgressUpdateSink* progress, const IntRect& wanted = {})
{
    spread.OverRows(image.rect, kRowsAtOnce, [&](const IntRect& band) {
        OVImageBuffer part(image, band);
        PremultiplyAlpha(part);
    });
    if (image.organization.hasAlpha)
        image.organization.alphaKind = AlphaKind::Premultiplied;
    OVImageBuffer blurred = spread.FloatImage(image.organization, image.rect);

    // Without alpha, a blur that follows the halation screens its glow on each band of rows just before it reads it,
    // and then writes the band's blurred rows over that part of the glow.
    std::function<void(const IntRect&)> screenGlow;
    if (settings.halation && !image.organization.hasAlpha && (settings.softFocus || settings.sharpening)) {
        MakeHalationGlow(*settings.halation, image, blurred, abortTester, spread);
        screenGlow = [&](const IntRect& band) {
            ScreenHalationGlow(*settings.halation, OVImageBuffer(blurred, band), image, abortTester);
        };
    } else if (settings.halation) {
        ApplyHalation(*settings.halation, image, blurred, abortTester, spread);
    }
    if (settings.softFocus) {
        // The exchange hands the glow over and clears it, so that the blur for the sharpening does
        // not screen it a second time. Without soft focus, that later blur does the screening.
        GaussianBlur(image, blurred, settings.softFocus->sigma, abortTester, BlurEdges::Replicate, spread,
                     std::exchange(screenGlow, nullptr));
        // Has to be finished before the next blur, which reads the mixed image and overwrites this
        // one.
        spread.OverRows(image.rect, kRowsAtOnce, [&](const IntRect& band) {
            OVImageBuffer part(image, band);
            HWY_DYNAMIC_DISPATCH(MixInBlur)(*settings.softFocus, OVImageBuffer(blurred, band), part, abortTester);
        });
    }
    if (progress)
        progress->SetProgress(0.5);
    if (!settings.sharpening)
        return {};
    // Only this blur is limited to the wanted part. The one above covers the whole image, because
    // this one also reads pixels around that part.
    GaussianBlur(image, blurred, settings.sharpening->sigma, abortTester, BlurEdges::Replicate, spread, screenGlow, {},
                 wanted);
    return blurred;
}

} // namespace

void ApplyFocus(const FocusSettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                const Spread& spread, ProgressUpdateSink* progress)
{
    const OVImageBuffer blurred = FocusUpToSharpening(settings, image, abortTester, spread, progress);
    spread.OverRows(image.rect, kRowsAtOnce, [&](const IntRect& band) {
        OVImageBuffer part(image, band);
        // The blur was made from premultiplied colours, so the mix has to come before alpha is
        // divided out. Without sharpening the blur is empty and is not touched.
        if (settings.sharpening)
            HWY_DYNAMIC_DISPATCH(UnsharpMask)(*settings.sharpening, OVImageBuffer(blurred, band), part, &abortTester);
        UnpremultiplyAlpha(part);
    });
    if (image.organization.hasAlpha)
        image.organization.alphaKind = AlphaKind::Straight;
    if (progress)
        progress->SetProgress(1);
}

OVImageBuffer ApplyFocusLeavingSharpening(const FocusSettings& settings, OVImageBuffer& image,
                                          const AbortTester& abortTester, const Spread& spread,
                                          ProgressUpdateSink* progress, const IntRect& wanted)
{
    // With alpha the sharpened image is still to be unpremultiplied.
    if (image.organization.hasAlpha || !settings.sharpening) {
        ApplyFocus(settings, image, abortTester, spread, progress);
        return {};
    }
    OVImageBuffer blurred = FocusUpToSharpening(settings, image, abortTester, spread, progress, wanted);
    if (progress)
        progress->SetProgress(1);
    return blurred;
}

void FinishSharpening(const FocusSettings& settings, const OVImageBuffer& blurred, OVImageBuffer& image)
{
    OVImageBuffer part(image, blurred.rect);
    // The blur is cut to the rectangle of the part, so that both views cover the same pixels.
    if (settings.sharpening && !part.rect.IsEmpty())
        HWY_DYNAMIC_DISPATCH(UnsharpMask)(*settings.sharpening, OVImageBuffer(blurred, part.rect), part, nullptr);
}

#endif
