// Colour formulas that several kernels share. See "Simd-inl.h" for the guard.

#if defined(LOOK_COLOR_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef LOOK_COLOR_INL_H
#undef LOOK_COLOR_INL_H
#else
#define LOOK_COLOR_INL_H
#endif

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// Channels closer together than this have no hue.
constexpr float kNeutralChroma = 1e-7F;

HWY_INLINE Floats Largest(const Rgb& c)
{
    return Max(Max(c.r, c.g), c.b);
}

HWY_INLINE Floats Smallest(const Rgb& c)
{
    return Min(Min(c.r, c.g), c.b);
}

HWY_INLINE Floats Brightness(const Rgb& c)
{
    return 0.299F * c.r + 0.587F * c.g + 0.114F * c.b;
}

/// Multiplies by a matrix given row by row.
HWY_INLINE Rgb Transform(const std::array<float, 9>& m, const Rgb& c)
{
    return {m[0] * c.r + m[1] * c.g + m[2] * c.b, m[3] * c.r + m[4] * c.g + m[5] * c.b,
            m[6] * c.r + m[7] * c.g + m[8] * c.b};
}

/// All three run 0..1.
struct Hsv {
    Floats hue;
    Floats saturation;
    Floats value;
};

HWY_INLINE Hsv ToHsv(const Rgb& unclamped)
{
    const Rgb c = Clamp01(unclamped);
    const Floats largest = Largest(c);
    const Floats chroma = largest - Smallest(c);

    const Mask red = c.r == largest;
    const Mask green = c.g == largest;
    const Floats offset = IfThenElse(red, c.g - c.b, IfThenElse(green, c.b - c.r, c.r - c.g));
    const Floats sector = IfThenZeroElse(red, IfThenElse(green, Splat(2), Splat(4)));
    const Floats turn = IfThenElseZero(chroma >= kNeutralChroma, (offset / chroma + sector) * (1.F / 6));

    return {IfThenElse(turn < 0.F, turn + 1.F, turn), IfThenElseZero(largest > kNeutralChroma, chroma / largest),
            largest};
}

HWY_INLINE Rgb ToRgb(const Hsv& c)
{
    const Floats sixths = c.hue * 6.F;
    const Rgb absence{2.F - Abs(sixths - 3.F), Abs(sixths - 2.F) - 1.F, Abs(sixths - 4.F) - 1.F};
    return Each(absence, [&](Floats share) { return c.value * (1.F - c.saturation * Clamp01(share)); });
}

/// Gives `adjusted` the hue of `reference` again, by moving its middle channel.
HWY_INLINE Rgb RestoreHue(const Rgb& adjusted, const Rgb& reference)
{
    const auto adjustedAt = [&](Floats value) {
        return IfThenElse(reference.r == value, adjusted.r, IfThenElse(reference.g == value, adjusted.g, adjusted.b));
    };
    const Floats largest = Largest(reference);
    const Floats smallest = Smallest(reference);
    const Floats low = adjustedAt(smallest);
    const Floats stretch = (adjustedAt(largest) - low) / (largest - smallest);

    return Each(adjusted, reference, [&](Floats value, Floats before) {
        return IfThenElse(And(before > smallest, before < largest), low + (before - smallest) * stretch, value);
    });
}

/// Scales the distance of each channel from their mean, but no further than keeps all three inside 0..1.
HWY_INLINE Rgb ScalePixelSaturation(const Rgb& c, Floats factor)
{
    const Floats mean = (c.r + c.g + c.b) / 3.F;
    const Floats above = Largest(c) - mean;
    const Floats below = mean - Smallest(c);
    factor = IfThenElse(above > 0.F, Min(factor, (1.F - mean) / above), factor);
    factor = IfThenElse(below > 0.F, Min(factor, mean / below), factor);
    return Each(c, [&](Floats v) { return Clamp01((v - mean) * factor + mean); });
}

/// A colour as its largest channel, less six hue components of which at most two are not zero.
struct HueComponents {
    Floats largest;
    Floats components[6]; ///< Red, yellow, green, cyan, blue, magenta.

    /// What is left of the colour behind a filter that absorbs the given share of each component.
    HWY_INLINE Floats Filtered(const std::array<float, 6>& absorption) const
    {
        Floats rest = largest;
        for (int i = 0; i < 6; ++i)
            rest = rest - components[i] * absorption[i];
        return rest;
    }
};

HWY_INLINE HueComponents SplitIntoHueComponents(const Rgb& c)
{
    return {Largest(c),
            {PositivePart(c.r - Max(c.g, c.b)), PositivePart(Min(c.r, c.g) - c.b), PositivePart(c.g - Max(c.r, c.b)),
             PositivePart(Min(c.g, c.b) - c.r), PositivePart(c.b - Max(c.r, c.g)), PositivePart(Min(c.r, c.b) - c.g)}};
}

/// The factor by which infrared film darkens sky and brightens foliage; `strength` is 1 for the full effect.
HWY_INLINE Floats InfraredResponse(const Rgb& srgb, float strength)
{
    const Hsv c = ToHsv(srgb);
    const float bias = 0.1F * strength + 0.5F;
    const auto band = [&](float firstHue, float width) {
        const Floats offCentre = (c.hue - firstHue) * (1 / width) - 0.5F;
        return Bias(Clamp01(1.F - 4.F * offCentre * offCentre), bias);
    };
    const Floats weight = strength * Bias(c.saturation, bias);
    const Floats sky = 1.F - band(0.4583F, 0.2917F) * weight;
    const Floats foliage = 1.F + band(0.15F, 0.35F) * 2.F * weight;
    return sky * foliage;
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
