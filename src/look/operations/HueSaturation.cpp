/*
 * Scales the saturation of each pixel by a factor that depends on its tone and hue. The settings
 * are read from the parameters as fractions. With every selective amount at zero, the master
 * amount goes to the basic saturation step alone. Otherwise a copy of the image in sRGB is judged
 * pixel by pixel, and the resulting factor is applied to the matching pixel of the working image.
 */
#include "look/operations/HueSaturation.h"

#include "look/operations/LookValues.h"
#include "look/operations/Vibrance.h"

#undef HWY_TARGET_INCLUDE
// Highway includes the file named here once for each instruction set, so the path must stay this
// file's own. What stands under HWY_ONCE is compiled a single time.
#define HWY_TARGET_INCLUDE "look/operations/HueSaturation.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

using Selective = HueSaturationSettings::Selective;

/// The three tone weights add up to 1.
HWY_INLINE Floats ToneAmount(const Selective& amounts, Floats tone)
{
    // The two ramps meet at 0.6: there the first has reached 1 and the second is still 0, so the
    // midtones count alone. At 0.4 shadows and midtones count half each.
    const Floats aboveShadows = SmoothStep((tone - 0.2F) * 2.5F);
    const Floats highlight = SmoothStep((tone - 0.6F) * 2.5F);
    return amounts.highlights * highlight + amounts.midtones * (aboveShadows - highlight) +
           amounts.shadows * (1.F - aboveShadows);
}

/// Eases from the primary colour's amount to that of the nearest secondary colour.
HWY_INLINE Floats HueFactor(const Selective& amounts, const Rgb& c)
{
    const Floats largest = Largest(c);
    const Floats smallest = Smallest(c);
    // On a tie red goes before green, and green before blue.
    const auto byChannel = [&](Floats value, float red, float green, float blue) {
        return IfThenElse(c.r == value, Splat(red), IfThenElse(c.g == value, Splat(green), Splat(blue)));
    };
    const Floats primary = byChannel(largest, amounts.red, amounts.green, amounts.blue);
    const Floats secondary = byChannel(smallest, amounts.cyan, amounts.magenta, amounts.yellow);

    // The middle one of the three channels.
    const Floats middle = Max(Min(c.r, c.g), Min(Max(c.r, c.g), c.b));
    // 0 at a pure primary, 1 at a pure secondary. Grey divides zero by zero here; the last line
    // replaces its result with 1.
    const Floats t = (middle - smallest) / (largest - smallest);
    // Peaks halfway between red and yellow: (1, 0.5, 0) gives t = 0.5 and the full orange weight.
    const Floats orange = IfThenElseZero(And(c.r == largest, c.g > c.b), SmoothStep(1.F - Abs(2.F * t - 1.F)));

    // For that colour, red 0.2, yellow 0.4 and orange 0.1 give (1 + 0.2 + 0.5 * 0.2) * 1.1 = 1.43.
    const Floats factor = (1.F + primary + SmoothStep(t) * (secondary - primary)) * (1.F + amounts.orange * orange);
    return IfThenElse(largest > smallest, factor, Splat(1));
}

void ScaleSelectively(const HueSaturationSettings& settings, const OVImageBuffer& srgb, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect)) {
        const Rgb judged = LoadRgb(srgb, run);
        // Master and tone amounts add up, and the hue factor multiplies their sum. Master -1 with
        // shadows -0.5 would make a dark pixel's factor negative, so it is cut off at zero below.
        const Floats factor = (1 + settings.master + ToneAmount(settings.selective, Largest(judged))) *
                              HueFactor(settings.selective, judged);
        StoreRgb(ScalePixelSaturation(LoadRgb(image, run), PositivePart(factor)), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(ScaleSelectively);

std::optional<HueSaturationSettings> HueSaturationSettings::From(const MediaParams& params,
                                                                 const SrgbTransforms& transforms)
{
    if (!GetParamBool(params, Key::EnableColorFilter))
        return {};

    const auto amount = [&](FourCC key) { return float(GetParamInt(params, key)) / 100; };
    return HueSaturationSettings{.master = amount(Key::MasterSaturation),
                                 .selective = {.shadows = amount(Key::ShadowSaturation),
                                               .midtones = amount(Key::MidtoneSaturation),
                                               .highlights = amount(Key::HighlightSaturation),
                                               .red = amount(Key::RedSaturation),
                                               .orange = amount(Key::OrangeSaturation),
                                               .yellow = amount(Key::YellowSaturation),
                                               .green = amount(Key::GreenSaturation),
                                               .cyan = amount(Key::CyanSaturation),
                                               .blue = amount(Key::BlueSaturation),
                                               .magenta = amount(Key::MagentaSaturation)},
                                 .transforms = transforms};
}

void ApplyHueSaturation(const HueSaturationSettings& settings, OVImageBuffer& image)
{
    if (settings.selective == HueSaturationSettings::Selective())
        ApplyBasicSaturation(settings.master, image);
    else
        HWY_DYNAMIC_DISPATCH(ScaleSelectively)(settings, settings.transforms.InSrgb(image), image);
}

#endif
