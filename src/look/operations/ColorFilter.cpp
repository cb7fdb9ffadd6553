/*
 * Multiplies each pixel by the transmission of a coloured filter and a warming or cooling tint,
 * then optionally makes up for the lost brightness in one of two ways. The settings fold both
 * filters into one transmission per channel, so the pixel loop does a single multiplication before
 * the compensation. The loop is built for each Highway target and the image is changed in place.
 */
#include "look/operations/ColorFilter.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/operations/LookValues.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/ColorFilter.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// Makes up the lost brightness by a gain of at most 1.5 that clips nothing; where that is not enough, the filter is
/// weakened.
HWY_INLINE Rgb FilterFilmPixel(const Rgb& color, const Rgb& filtered)
{
    const Floats largest = Largest(filtered);
    // The largest channel may reach 1 at most: at 0.8 the limit is 1.25, and from 2/3 down it is
    // 1.5.
    const Floats limit = IfThenElse(largest > 2.F / 3, 1.F / largest, Splat(1.5F));
    const Floats before = Brightness(color);
    const Floats after = Brightness(filtered);
    const Floats gain = before / Max(after, Splat(0.001F));

    const Floats loss = before - after;
    // Solves for the share of the original colour to mix back so that the full limit restores the
    // brightness. With 0.6 before, 0.3 after and a limit of 1.5, the share is 1/3: the mix has
    // brightness 0.4, and 0.4 * 1.5 is 0.6, as long as brightness is a weighted sum.
    const Floats weakening = Clamp01(1.F - before * (1.F - 1.F / limit) / loss);
    const Rgb weakened = Each(color, filtered, [&](Floats v, Floats f) { return (v - f) * weakening + f; });

    // All lanes compute both outcomes. The test on the loss discards those where the division
    // above was by zero or nearly so.
    return Select(limit >= gain, Clamp01(filtered * gain), Select(loss > 0.001F, Clamp01(weakened * limit), filtered));
}

HWY_INLINE Rgb FilterMonochromePixel(const Rgb& color, const Rgb& filtered, float density)
{
    const Floats passed = Largest(filtered);
    const Floats absorbed = Largest(Each(color, filtered, [&](Floats v, Floats f) { return v - f; }));
    // The target dips most for middle tones, where v * (1 - v) peaks at 0.25. With v 0.5, absorbed
    // 0.4 and passed 0.8 it is 0.9 * 0.8 = 0.72, and a density of 0.5 moves the channel to 0.61.
    return Each(color, [&](Floats v) { return v + (Clamp01(1.F - absorbed * v * (1.F - v)) * passed - v) * density; });
}

void FilterPixels(const ColorFilterSettings& settings, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect)) {
        const Rgb color = LoadRgb(image, run);
        Rgb filtered = color * Splat(settings.transmission);
        if (settings.compensation == ColorFilterSettings::Compensation::Brighten)
            filtered = FilterFilmPixel(color, filtered);
        else if (settings.compensation == ColorFilterSettings::Compensation::Monochrome)
            filtered = FilterMonochromePixel(color, filtered, settings.density);
        StoreRgb(filtered, image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(FilterPixels);

std::optional<ColorFilterSettings> ColorFilterSettings::From(const MediaParams& params,
                                                             const SrgbTransforms& transforms)
{
    ColorFilterSettings settings;
    settings.density = GetParamPercent(params, Key::FilterDensity);
    const float warming = GetParamPercent(params, Key::CoolingWarming);
    if (!GetParamBool(params, Key::EnableColorFilter) || (settings.density == 0 && warming == 0))
        return {};

    if (GetParamBool(params, Key::PreserveBrightness)) {
        const bool colorFilm = GetParamCode(params, Key::FilterMode) == FilterMode::ColorFilm;
        settings.compensation = colorFilm ? Compensation::Brighten : Compensation::Monochrome;
    }

    // The filter's colour is an 8-bit colour in the working space too.
    std::array<float, 3> filter = transforms.ColorFromSrgb(ColorFromText(GetParamText(params, Key::FilterColor)));
    OVColor::FromRGBFloat(filter.data()).GetRGBFloat(filter.data());
    // In monochrome mode the filter enters the transmission at full strength, because the density
    // is applied later, per pixel.
    const float filterClearness =
        settings.compensation == Compensation::Monochrome ? 0 : ClampToUnit(1 - settings.density);

    const FourCC tintKey = warming > 0 ? Key::WarmingColor : Key::CoolingColor;
    const std::array<float, 3> tint = ColorFromText(ParameterRegistry::DefaultOf(tintKey).toString());
    const float tintClearness = ClampToUnit(1 - std::abs(warming));

    // A clearness of 1 lets everything through, so a warming of 0 cancels whichever tint was
    // picked. A filter channel of 0.4 at clearness 0.75 passes 0.85.
    for (int c = 0; c < 3; ++c)
        settings.transmission[c] = std::lerp(filter[c], 1.F, filterClearness) * std::lerp(tint[c], 1.F, tintClearness);
    return settings;
}

void ApplyColorFilter(const ColorFilterSettings& settings, OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(FilterPixels)(settings, image);
}

#endif
