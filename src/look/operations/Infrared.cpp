/*
 * Makes a false-colour infrared picture in two steps. First a grey luminance is estimated from the
 * source image in sRGB. Later it is biased by the amount and becomes the red of the image, while
 * green and blue are rebuilt from the image's own hues through two film strips. The luminance must
 * therefore be made before the film is composed.
 */
#include "look/operations/Infrared.h"

#include "look/operations/LookValues.h"
#include "look/operations/WorkingImage.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Infrared.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void EstimateInfrared(float strength, const OVImageBuffer& srgb, OVImageBuffer& luminance)
{
    for (const Run run : Runs(luminance.rect)) {
        const Rgb color = LoadRgb(srgb, run);
        // The weights add up to 1, so a grey keeps its value before the response scales it.
        const Floats light = 0.1F * color.b + (0.8F * color.r + 0.1F * color.g);
        StoreChannel(Clamp01(light * InfraredResponse(color, strength)), luminance, run);
    }
}

void ComposeFilm(const InfraredSettings& settings, const OVImageBuffer& luminance, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect)) {
        // The pixel is split before anything is stored, since the result overwrites it and its old
        // red still feeds the new green and blue.
        const HueComponents hues = SplitIntoHueComponents(LoadRgb(image, run));
        // The bias runs from 0.5 to 0.7 as the amount goes from 0 to 1.
        const Floats infrared = Bias(Clamp01(LoadChannel(luminance, run)), 0.5F + 0.2F * settings.amount);
        StoreRgb({infrared, Clamp01(hues.Filtered(settings.greenStrip.absorption)),
                  Clamp01(hues.Filtered(settings.blueStrip.absorption))},
                 image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(EstimateInfrared);
HWY_EXPORT(ComposeFilm);

std::optional<InfraredSettings> InfraredSettings::From(const MediaParams& params, const SrgbTransforms& transforms)
{
    const float amount = GetParamPercent(params, Key::InfraredColorContrast);
    if (!GetParamBool(params, Key::EnableInfrared) || amount <= 0)
        return {};
    return InfraredSettings{amount, FilmStrip::From(params, 1), FilmStrip::From(params, 2), transforms};
}

void MakeInfraredLuminance(const InfraredSettings& settings, const OVImageBuffer& source, OVImageBuffer& luminance)
{
    // Even a small amount keeps a quarter of the strength: 0.4 gives 0.55, and 1 gives 1.
    const float strength = 0.75F * settings.amount + 0.25F;
    HWY_DYNAMIC_DISPATCH(EstimateInfrared)(strength, settings.transforms.InSrgb(source), luminance);
    CopyAlpha(source, luminance);
}

void ApplyInfraredFilm(const InfraredSettings& settings, const OVImageBuffer& luminance, OVImageBuffer& image)
{
    // The film is composed in sRGB, in place, so the conversion back must follow.
    settings.transforms.ToSrgb(image);
    HWY_DYNAMIC_DISPATCH(ComposeFilm)(settings, luminance, image);
    settings.transforms.FromSrgb(image);
}

#endif
