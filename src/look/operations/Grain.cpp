/*
 * Adds film grain to grey and RGB images in place. `GrainSettings::From` turns the media
 * parameters into strengths for three tone zones and a shared noise pattern, or into nothing, so
 * it has to run before either `Apply` function. Those sample the noise over the image's own
 * rectangle and hand both to a vector kernel, which scales the noise by the amount for each
 * pixel's tone. Kernels are compiled once per SIMD target and picked at run time, while the code
 * under `HWY_ONCE` is compiled a single time.
 */
#include "look/operations/Grain.h"

#include "look/operations/LookValues.h"
#include "look/operations/Shuffle.h"

#undef HWY_TARGET_INCLUDE
// Has to be the path of this very file: `foreach_target.h` includes it again for each further SIMD
// target.
#define HWY_TARGET_INCLUDE "look/operations/Grain.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// The constants of the grain's strength and shape, worked out once, not for every run of pixels.
struct GrainCurves {
    // An inverse of 0 marks an empty or reversed range and avoids a division by zero. A roughness
    // of 0.5 gives a bias of 0.5 and a strength of 0.15 / 0.5 = 0.3.
    explicit GrainCurves(const GrainSettings& s)
        : shadows(s.shadows), midtones(s.midtones), highlights(s.highlights), midtoneLevel(s.midtoneLevel),
          highlightLevel(s.highlightLevel), inverseMidtoneLevel(s.midtoneLevel > 0 ? 1 / s.midtoneLevel : 0),
          inverseHighlightRange(s.highlightLevel > s.midtoneLevel ? 1 / (s.highlightLevel - s.midtoneLevel) : 0),
          bias(0.2F + 0.6F * s.roughness), strength(0.15F / (0.35F + 0.3F * s.roughness))
    {}

    /// Eases from one zone's amount to the next, and to nothing half a unit outside 0..1. Each ease runs from
    /// where its zone starts to its level; where the two meet, or the levels stand the other way round, it is a step,
    /// and the tone at the step is past it.
    HWY_INLINE Floats AmountAt(Floats tone) const
    {
        // With `to` at or below `from`, every tone from `from` on is also past `to`, so the eased
        // branch, whose inverse is then 0, is never the one chosen.
        const auto ease = [](Floats tone, float from, float to, float inverseRange) {
            return IfThenZeroElse(tone < from,
                                  IfThenElse(tone >= to, Splat(1.F), SmoothStep((tone - from) * inverseRange)));
        };
        const Floats fromBlack = SmoothStep(2.F * tone + 1.F);
        const Floats fromMidtones = ease(tone, 0, midtoneLevel, inverseMidtoneLevel);
        const Floats fromHighlights = ease(tone, midtoneLevel, highlightLevel, inverseHighlightRange);
        const Floats pastWhite = SmoothStep(2.F * tone - 2.F);
        // The weights telescope to `fromBlack - pastWhite`, which is 1 within 0..1, so equal
        // amounts give even grain. With levels 0.5 and 1, a tone of 0.25 takes half of `shadows`
        // and half of `midtones`.
        return shadows * (fromBlack - fromMidtones) + midtones * (fromMidtones - fromHighlights) +
               highlights * (fromHighlights - pastWhite);
    }

    /// Roughness pushes the noise towards its extremes; the factor keeps its overall strength alike.
    HWY_INLINE Floats Shaped(Floats noise) const { return CopySign(Bias(Abs(noise), bias), noise) * strength; }

    float shadows, midtones, highlights;
    float midtoneLevel, highlightLevel, inverseMidtoneLevel, inverseHighlightRange;
    float bias, strength;
};

/// Evenly spread over 0..1, and a function of the position alone.
HWY_INLINE Floats RandomHues(Run run, int seed)
{
    constexpr hn::RebindToUnsigned<decltype(kIntTag)> kTag;
    // Unsigned arithmetic lets negative positions wrap. As the seed is added to the row, raising
    // it by 1 moves the pattern by one row.
    auto bits = hn::Iota(kTag, 0) + hn::Set(kTag, unsigned(run.x) + (unsigned(run.y) + unsigned(seed)) * 0x9e3779b9U);
    for (const std::uint32_t factor : {0x7feb352dU, 0x846ca68bU})
        bits = Xor(bits, hn::ShiftRight<16>(bits)) * hn::Set(kTag, factor);
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return hn::ConvertTo(kFloatTag, hn::BitCast(kIntTag, hn::ShiftRight<8>(bits))) * 0x1p-24F;
}

void AddGrayGrain(const GrainSettings settings, const OVImageBuffer& noise, OVImageBuffer& gray)
{
    const GrainCurves curves(settings);
    for (const Run run : Runs(gray.rect)) {
        const Floats v = LoadChannel(gray, run);
        const Floats grain = curves.AmountAt(v) * curves.Shaped(LoadChannel(noise, run));
        // Tones that were outside 0..1 are clipped here too, even where the grain is 0.
        StoreChannel(Clamp01(v + grain), gray, run);
    }
}

void AddColorGrain(const GrainSettings settings, const OVImageBuffer& noise, OVImageBuffer& image)
{
    const GrainCurves curves(settings);
    for (const Run run : Runs(image.rect)) {
        const auto [hueNoise, saturationNoise, valueNoise] = LoadRgb(noise, run);
        const Hsv c = ToHsv(LoadRgb(image, run));
        const Floats amount = curves.AmountAt(c.value);
        const Floats variation = amount * settings.colorVariation;

        // Only a grey pixel takes a random hue, and most runs hold none.
        const Mask coloured = c.saturation > 0.F;
        // The saturation noise below can give a grey pixel colour, and its hue then shows.
        const Floats base =
            hn::AllTrue(kFloatTag, coloured) ? c.hue : IfThenElse(coloured, c.hue, RandomHues(run, settings.hueSeed));
        const Floats hue = base + hueNoise * variation * 0.4F;
        // Hue is cyclic, so 1.05 becomes 0.05 and -0.1 becomes 0.9. With a `colorVariation` of 0,
        // only the value receives grain.
        const Hsv grained{hue - Floor(hue), Clamp01(c.saturation + saturationNoise * variation * 0.8F),
                          Clamp01(c.value + amount * curves.Shaped(valueNoise))};
        StoreRgb(ToRgb(grained), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(AddGrayGrain);
HWY_EXPORT(AddColorGrain);

namespace {

constexpr int kColorPatternSeed = 31;
constexpr int kHueSeed = 101;

/// In millimetres.
double ShortSideOfFilm(FourCC format)
{
    return format == FilmFormat::Large ? 101.6 : format == FilmFormat::Medium ? 56 : 24;
}

float GrainRoughness(const MediaParams& params)
{
    return ClampToUnit(GetParamPercent(params, Key::GrainRoughness) + 0.3F * PushProcessingFactor(params));
}

// Takes the image's own rectangle, so that the kernels find noise at the same positions as pixels.
// `settings.noise` must be set, as `From` does.
OVImageBuffer NoiseOver(const IntRect& rect, const GrainSettings& settings, const PixelOrganization& channels)
{
    OVImageBuffer noise(channels, rect, sizeof(float));
    settings.noise->Sample(noise);
    return noise;
}

} // namespace

// An image 2400 pixels on its short side, on 24 mm film, has 100 pixels per millimetre; a relative
// size of 1 gives 1 * 2.5 * 100 / 125 = 2. Without push processing, an `inverseMeanScale` of 4
// reduces that to 0.5, returned as size 1 and amplitude 0.5.
RenderedGrainSize GrainSize(const MediaParams& params, const IntRect& imageRect, double inverseMeanScale)
{
    float size = GetParamFloat(params, Key::AbsoluteGrainSize);
    if (GetParamBool(params, Key::AutomaticGrainSize)) {
        const double pixelsPerMillimetre =
            std::min(imageRect.Width(), imageRect.Height()) / ShortSideOfFilm(GetParamCode(params, Key::FilmFormat));
        // The minimum of 1.5 holds before the scaling below, so the rendered grain can still be
        // finer than a pixel.
        size =
            std::max(1.5F, float(GetParamDouble(params, Key::RelativeGrainSize) * 2.5 * (pixelsPerMillimetre / 125)));
    }
    const float rendered = (PushProcessingFactor(params) * 0.39999998F + 1) * size / float(inverseMeanScale);
    return {std::max(1.F, rendered), std::min(1.F, rendered)};
}

std::optional<GrainSettings> GrainSettings::From(const RenderBlockContext& context, int seedOffset)
{
    const MediaParams& params = *context.params;
    const RenderedGrainSize size = GrainSize(params, context.imageRect, context.inverseMeanScale);
    const auto fraction = [&](FourCC key) { return float(GetParamDouble(params, key) * 0.01); };
    // Push processing shifts the zone's share before it is clamped, so a zone set to 0 can still
    // receive grain.
    const auto zoneAmount = [&](FourCC key) {
        return fraction(Key::GrainStrength) * ClampToUnit(fraction(key) + 0.2F * PushProcessingFactor(params)) *
               size.amplitude;
    };

    GrainSettings settings;
    settings.shadows = zoneAmount(Key::GrainShadow);
    settings.midtones = zoneAmount(Key::GrainMidtone);
    settings.highlights = zoneAmount(Key::GrainHighlight);
    // Written as a negated comparison so that a NaN sum also ends here, before the noise tables
    // are built.
    if (!(std::abs(settings.shadows + settings.midtones + settings.highlights) > 0))
        return {};

    settings.midtoneLevel = GetParamFloat(params, Key::GrainMidtoneThreshold);
    settings.highlightLevel = GetParamFloat(params, Key::GrainHighlightThreshold);
    settings.roughness = GrainRoughness(params);
    settings.colorVariation = GetParamPercent(params, Key::GrainColorVariation);

    const int seed = OffsetSeed(GetParamInt(params, Key::RandomSeed), seedOffset);
    const bool color = GetParamCode(params, Key::FilterMode) == FilterMode::ColorFilm;
    // Copies of the settings, such as those the kernels take by value, share this one constant
    // pattern.
    settings.noise = std::make_shared<GrainNoise>(OffsetSeed(seed, color ? kColorPatternSeed : 0), size.size);
    settings.hueSeed = OffsetSeed(seed, kHueSeed);
    return settings;
}

void ApplyBlackAndWhiteGrain(const GrainSettings& settings, OVImageBuffer& gray)
{
    HWY_DYNAMIC_DISPATCH(AddGrayGrain)(settings, NoiseOver(gray.rect, settings, PixelOrganization::Gray()), gray);
}

void ApplyColorFilmGrain(const GrainSettings& settings, OVImageBuffer& image)
{
    // Three noise channels are needed, one each for hue, saturation and value.
    HWY_DYNAMIC_DISPATCH(AddColorGrain)(settings, NoiseOver(image.rect, settings, PixelOrganization::RGB()), image);
}

#endif
