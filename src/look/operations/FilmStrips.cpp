/*
 * Records each pixel behind three colour filters and prints the records over each other, as added
 * light or as stacked dyes. The settings are read from the parameters once; applying them converts
 * the image to sRGB, prints it in place and converts it back.
 */
#include "look/operations/FilmStrips.h"

#include "look/operations/LookValues.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/FilmStrips.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void PrintStrips(const FilmStripsSettings& settings, OVImageBuffer& image)
{
    const float paper = settings.additive ? 0 : 1;
    for (const Run run : Runs(image.rect)) {
        const HueComponents hues = SplitIntoHueComponents(LoadRgb(image, run));
        Rgb print = Splat({paper, paper, paper});
        for (const FilmStrip& strip : settings.strips) {
            // A strip that is off has no light: it adds nothing to an additive print, but lays its
            // full dye on the other kind.
            const Floats light = strip.enabled ? Clamp01(hues.Filtered(strip.absorption)) : Splat(0);
            print = Each(print, Splat(strip.dye), [&](Floats v, Floats dye) {
                // With dyes, full light leaves the print as it is, and no light multiplies it by
                // the dye. A dye of 0.2 under a light of 0.75 multiplies it by 1 - 0.8 * 0.25 =
                // 0.8.
                return settings.additive ? v + dye * light : v * (1.F - (1.F - dye) * (1.F - light));
            });
        }
        StoreRgb(Clamp01(print), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(PrintStrips);

namespace {

struct StripKeys {
    FourCC enable;
    FourCC dye;
    // Has to keep the order of FilmStrip::absorption, which is filled from it entry by entry.
    std::array<FourCC, 6> filters;
};

using namespace Key;
constexpr StripKeys kStripKeys[] = {
    {EnableStrip1, DyeColor1, {RedFilter1, YellowFilter1, GreenFilter1, CyanFilter1, BlueFilter1, MagentaFilter1}},
    {EnableStrip2, DyeColor2, {RedFilter2, YellowFilter2, GreenFilter2, CyanFilter2, BlueFilter2, MagentaFilter2}},
    {EnableStrip3, DyeColor3, {RedFilter3, YellowFilter3, GreenFilter3, CyanFilter3, BlueFilter3, MagentaFilter3}},
};

} // namespace

FilmStrip FilmStrip::From(const MediaParams& params, int index)
{
    const StripKeys& keys = kStripKeys[index];
    FilmStrip strip;
    strip.enabled = GetParamBool(params, keys.enable);
    strip.dye = ColorFromText(GetParamText(params, keys.dye));
    std::ranges::transform(keys.filters, strip.absorption.begin(),
                           [&](FourCC key) { return 1 - GetParamPercent(params, key); });
    return strip;
}

std::optional<FilmStripsSettings> FilmStripsSettings::From(const MediaParams& params, const SrgbTransforms& transforms)
{
    const std::array strips{FilmStrip::From(params, 0), FilmStrip::From(params, 1), FilmStrip::From(params, 2)};
    if (std::ranges::none_of(strips, &FilmStrip::enabled))
        return {};
    // Strips that are off are passed on too, for they still count in a print with dyes.
    return FilmStripsSettings{strips, GetParamCode(params, Key::GrainColorSystem) == kAdditiveGrain, transforms};
}

void ApplyFilmStrips(const FilmStripsSettings& settings, OVImageBuffer& image)
{
    settings.transforms.ToSrgb(image);
    HWY_DYNAMIC_DISPATCH(PrintStrips)(settings, image);
    settings.transforms.FromSrgb(image);
}

#endif
