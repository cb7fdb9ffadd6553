/*
 * Tints a picture with two inks, each weighted by a ramp over the tones. The black-and-white path
 * reads a grey image, screens the ink mix over it and writes a colour image; the colour-film path
 * multiplies an RGB image by ink filters in place and then restores its lightness. Settings are
 * prepared first from the parameters, and the two paths treat colour spaces differently: one
 * converts the picture, the other the inks. The gradient functions send a grey ramp through the
 * same code.
 */
#include "look/operations/SplitToning.h"

#include "look/operations/LookValues.h"
#include "look/operations/WorkingImage.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/SplitToning.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

using Inks = std::array<ToningInk, 2>;

/// Rises from `start` to the ink's position; then falls over half the range or, from a dark position, up to white.
/// Its constants are worked out once, not for every run of pixels.
struct InkRamp {
    float strength;
    float start;
    float inverseRise;
    float position;
    float inverseFall;
    // `Weight` does not apply this; `ApplyColorFilmToning` multiplies it in.
    float scale = 1;

    // Both ramp builders keep `start` at least 0.5 below the position, so the rise never divides
    // by zero. An ink at 0.3 falls over 0.7 and ends at white; one at 0.8 falls over 0.5 and still
    // has weight there.
    InkRamp(const ToningInk& ink, float start)
        : strength(ink.strength), start(start), inverseRise(1 / (ink.position - start)), position(ink.position),
          inverseFall(1 / (ink.position < 0.5F ? 1 - ink.position : 0.5F))
    {}

    HWY_INLINE Floats Weight(Floats tone) const
    {
        // At the ink's position the first step is complete and the second has not begun, so the
        // weight peaks at `strength`.
        return strength * (SmoothStep((tone - start) * inverseRise) - SmoothStep((tone - position) * inverseFall));
    }
};

HWY_INLINE InkRamp BlackAndWhiteRamp(const ToningInk& ink)
{
    // The rise is half the range long, so an ink at 0.2 starts at -0.3 and already tints black.
    return {ink, ink.position - 0.5F};
}

/// A light ink reaches down to black, and one near the middle is weakened.
HWY_INLINE InkRamp ColorFilmRamp(const ToningInk& ink)
{
    InkRamp ramp(ink, std::min(ink.position - 0.5F, 0.F));
    // At position 0.5 the factor is 0.75, at 0.6 it is 0.85, and from 0.25 down or 0.75 up it is
    // 1.
    ramp.scale = std::min(std::abs(ink.position - 0.5F) + 0.75F, 1.F);
    return ramp;
}

void SpreadGray(const OVImageBuffer& gray, OVImageBuffer& color)
{
    for (const Run run : Runs(color.rect)) {
        const Floats v = LoadChannel(gray, run);
        StoreRgb({v, v, v}, color, run);
    }
}

/// Screens the mix of the inks over the slightly darkened grey.
void ApplyBlackAndWhiteToning(const Inks inks, const OVImageBuffer& gray, OVImageBuffer& color)
{
    const InkRamp ramps[] = {BlackAndWhiteRamp(inks[0]), BlackAndWhiteRamp(inks[1])};
    for (const Run run : Runs(color.rect)) {
        const Floats v = LoadChannel(gray, run);
        const Floats first = ramps[0].Weight(v);
        const Floats total = ramps[1].Weight(v) + first;
        // Where neither ink has weight this divides by zero; the selection at the end puts plain
        // grey there.
        const Floats share = first / total;

        const Rgb toned = Each(Splat(inks[0].color), Splat(inks[1].color), [&](Floats ink1, Floats ink2) {
            const Floats ink = (ink1 - ink2) * share + ink2;
            // With v = 0.5, ink = 0.2 and a total of 0.5, screening over 0.4 gives 0.52, and half
            // of the change gives 0.51. The total is capped at 1 because overlapping inks can add
            // up to more.
            return ((1.F - ink) * (v * 0.8F) + ink - v) * Min(total, Splat(1)) + v;
        });
        StoreRgb(Select(total < 0.0001F, {v, v, v}, toned), color, run);
    }
}

/// The HSL hue and saturation of `color` at another lightness.
HWY_INLINE Rgb WithLightness(const Rgb& color, Floats lightness)
{
    const Floats sum = Largest(color) + Smallest(color);
    const Floats chroma = Largest(color) - Smallest(color);
    // This is the largest chroma possible at the colour's lightness, as in HSL. For (0.6, 0.4,
    // 0.2) the saturation is 0.4 / 0.8 = 0.5; at lightness 0.6 the result is (0.8, 0.6, 0.4).
    const Floats saturation = Clamp01(chroma / Min(sum, 2.F - sum));
    const Floats wantedChroma = saturation * 2.F * Min(lightness, 1.F - lightness);
    // Near-neutral colours become pure grey, as dividing by their tiny chroma would blow up noise
    // or fail at zero.
    const Floats scale = IfThenElseZero(chroma >= kNeutralChroma, wantedChroma / chroma);
    return Each(color, [&](Floats v) { return Clamp01(lightness + (v - sum * 0.5F) * scale); });
}

/// Each ink is a filter whose density grows with its weight.
void ApplyColorFilmToning(const Inks inks, OVImageBuffer& image)
{
    const InkRamp ramps[] = {ColorFilmRamp(inks[0]), ColorFilmRamp(inks[1])};
    for (const Run run : Runs(image.rect)) {
        const Rgb color = LoadRgb(image, run);
        // Measured before tinting, since it serves both to weight the inks and as the lightness to
        // restore.
        const Floats lightness = Clamp01((Largest(color) + Smallest(color)) * 0.5F);
        const Floats first = ramps[0].scale * ramps[0].Weight(lightness);
        const Floats second = ramps[1].scale * ramps[1].Weight(lightness);
        const Floats share = IfThenElseZero(first + second > 1e-7F, Min(first / (first + second), Splat(1)));

        const Rgb tint = Each(Splat(inks[0].color), Splat(inks[1].color), [&](Floats ink1, Floats ink2) {
            // A filter passes everything at weight 0 and equals the ink at weight 1: an ink of 0.4
            // at weight 0.5 gives 0.7. The filters are then averaged by share, not multiplied
            // together.
            const Floats filter1 = (ink1 - 1.F) * first + 1.F;
            const Floats filter2 = (ink2 - 1.F) * second + 1.F;
            return (filter1 - filter2) * share + filter2;
        });
        StoreRgb(WithLightness(color * tint, lightness), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(SpreadGray);
HWY_EXPORT(ApplyBlackAndWhiteToning);
HWY_EXPORT(ApplyColorFilmToning);

namespace {

using Inks = std::array<ToningInk, 2>;

ToningInk MakeInk(const QString& color, int strength, int position)
{
    return {ColorFromText(color), float(strength) * 0.01F, float(position) * 0.01F};
}

Inks InksOf(const MediaParams& params)
{
    // The tone curve switch governs the inks too: when it is off, their parameters are not read.
    if (!GetParamBool(params, Key::EnableToneCurve))
        return {};
    const auto ink = [&](FourCC color, FourCC strength, FourCC position) {
        return MakeInk(GetParamText(params, color), GetParamInt(params, strength), GetParamInt(params, position));
    };
    return {ink(Key::Ink1Color, Key::Ink1Strength, Key::Ink1Position),
            ink(Key::Ink2Color, Key::Ink2Strength, Key::Ink2Position)};
}

bool HasStrength(const Inks& inks)
{
    return inks[0].strength != 0 || inks[1].strength != 0;
}

void MakeGradient(const Inks& inks, FourCC mode, int length, unsigned char* out)
{
    if (length <= 0)
        return;
    const IntRect row(0, 0, length, 1);
    Image<float> gray(PixelOrganization::Gray(), row);
    // Runs from 0 to 1 inclusive; a length of 5 steps by 0.25. The maximum keeps a length of 1
    // from dividing by zero.
    for (int i = 0; i < length; ++i)
        *gray.At(i, 0) = float(i) / float(std::max(length - 1, 1));

    Image<float> color(PixelOrganization::RGB(), row);
    const SplitToningSettings toning{inks, {}};
    // For colour film this call is there to copy the grey into RGB, so it relies on default
    // settings having no ink strength.
    ApplyBlackAndWhiteSplitToning(mode == FilterMode::BlackAndWhite ? toning : SplitToningSettings(), gray, color);
    if (mode == FilterMode::ColorFilm)
        ApplyColorFilmSplitToning(toning, color);

    // `out` must have room for three bytes per step of the gradient.
    OVImageBuffer bytes(color.organization, row, 1, out, length * 3);
    StoreLookWorkingImage(color, bytes);
}

} // namespace

SplitToningSettings SplitToningSettings::ForBlackAndWhite(const MediaParams& params, const SrgbTransforms& transforms,
                                                          float intensity)
{
    SplitToningSettings settings{InksOf(params), transforms};
    // Intensity acts through the strengths, so at zero the picture takes the untoned path.
    for (ToningInk& ink : settings.inks)
        ink.strength *= intensity;
    return settings;
}

std::optional<SplitToningSettings> SplitToningSettings::ForColorFilm(const MediaParams& params,
                                                                     const SrgbTransforms& transforms)
{
    SplitToningSettings settings{InksOf(params), {}};
    if (!HasStrength(settings.inks))
        return {};
    for (ToningInk& ink : settings.inks) {
        // Converting the inks once into the picture's space spares converting each pixel, so these
        // settings carry no transforms of their own.
        ink.color = transforms.ColorFromSrgb(ink.color);
        ink.position = transforms.GrayFromSrgb(ink.position);
    }
    return settings;
}

void ApplyBlackAndWhiteSplitToning(const SplitToningSettings& settings, OVImageBuffer& gray, OVImageBuffer& color)
{
    if (!HasStrength(settings.inks)) {
        HWY_DYNAMIC_DISPATCH(SpreadGray)(gray, color);
        return;
    }
    // Toning is done in sRGB. The grey image itself is converted, so the caller must not count on
    // its old values afterwards; without ink it is left as it was.
    settings.transforms.ToSrgb(gray);
    HWY_DYNAMIC_DISPATCH(ApplyBlackAndWhiteToning)(settings.inks, gray, color);
    settings.transforms.FromSrgb(color);
}

void ApplyColorFilmSplitToning(const SplitToningSettings& settings, OVImageBuffer& image)
{
    // Expects the inks in the same colour space as the image, as `ForColorFilm` leaves them.
    HWY_DYNAMIC_DISPATCH(ApplyColorFilmToning)(settings.inks, image);
}

// Positions and strengths are percentages. They bypass `InksOf`, so the tone curve switch has no
// effect on the gradient.
void MakeBlackAndWhiteToningGradient(int position1, int position2, int strength1, int strength2, const QString& ink1,
                                     const QString& ink2, int length, unsigned char* out)
{
    MakeGradient({MakeInk(ink1, strength1, position1), MakeInk(ink2, strength2, position2)}, FilterMode::BlackAndWhite,
                 length, out);
}

void MakeColorFilmToningGradient(int position1, int position2, int strength1, int strength2, const QString& ink1,
                                 const QString& ink2, int length, unsigned char* out)
{
    MakeGradient({MakeInk(ink1, strength1, position1), MakeInk(ink2, strength2, position2)}, FilterMode::ColorFilm,
                 length, out);
}

#endif
