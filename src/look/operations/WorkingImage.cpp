/*
 * Carries pixels between integer tiles or blurred planes and the float working image, and holds
 * the steps that treat that image as a whole. Loading scales samples to 0..1 and then re-encodes
 * them; storing goes the other way round, re-encoding before it clamps and truncates. The kernels
 * are compiled once per instruction set, and the functions under HWY_ONCE dispatch to them after
 * settling exponents and alpha state.
 */
#include "look/operations/WorkingImage.h"

#include "ovlib/color/ColorManager.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/WorkingImage.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

template <typename Sample>
void ConvertToFloat(const Sample* samples, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        values[i] = float(samples[i]) / float(kFullSample<Sample>);
}

// Whole vectors first, then the remaining values one by one. Both loops clamp before converting,
// since a value out of range would not fit the sample type, and both truncate: 0.5 becomes 127 in
// 8 bits.
template <typename Sample>
void ConvertFromFloat(const float* values, Sample* samples, int count)
{
    // Has as many lanes as the float vector, so each store writes exactly kLanes samples.
    constexpr hn::Rebind<Sample, decltype(kIntTag)> kSampleTag;
    constexpr float kScale = kFullSample<Sample>;
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const Ints codes = Truncate(Clamp01(hn::LoadU(kFloatTag, values + i)) * kScale);
        hn::StoreU(hn::DemoteTo(kSampleTag, codes), kSampleTag, samples + i);
    }
    for (; i < count; ++i)
        samples[i] = static_cast<Sample>(ClampToUnit(values[i]) * kScale);
}

void LoadSamples(const OVImageBuffer& source, OVImageBuffer& working)
{
    const IntRect area = source.rect.Intersection(working.rect);
    // Counts samples, not pixels, with alpha among them; this is why both images need the same
    // channel layout.
    const int count = area.Width() * working.pixelStep;
    for (int y = area.top; y < area.bottom; ++y) {
        if (source.bytesPerChannel == 2)
            ConvertToFloat(source.At<std::uint16_t>(area.left, y), working.At<float>(area.left, y), count);
        else if (source.bytesPerChannel == 1)
            ConvertToFloat(source.At<std::uint8_t>(area.left, y), working.At<float>(area.left, y), count);
    }
}

void StoreSamples(const OVImageBuffer& working, OVImageBuffer& tile)
{
    const IntRect area = tile.rect.Intersection(working.rect);
    const int count = area.Width() * working.pixelStep;
    for (int y = area.top; y < area.bottom; ++y) {
        if (tile.bytesPerChannel == 2)
            ConvertFromFloat(working.At<float>(area.left, y), tile.At<std::uint16_t>(area.left, y), count);
        else if (tile.bytesPerChannel == 1)
            ConvertFromFloat(working.At<float>(area.left, y), tile.At<std::uint8_t>(area.left, y), count);
    }
}

void RaiseChannels(OVImageBuffer& image, int channels, float exponent)
{
    for (const Run run : Runs(image.rect)) {
        for (int channel = 0; channel < channels; ++channel)
            StoreChannel(Pow(LoadChannel(image, run, channel), exponent), image, run, channel);
    }
}

void InterleavePlanes(const BlurredPlanes& planes, bool hasAlpha, float exponent, OVImageBuffer& working)
{
    // Only the first plane's rectangle is consulted, so the other planes must cover it too.
    for (const Run run : Runs(working.rect.Intersection(planes[0]->rect))) {
        Rgb linear{LoadChannel(*planes[0], run), LoadChannel(*planes[1], run), LoadChannel(*planes[2], run)};
        if (working.organization.hasAlpha) {
            const Floats alpha = hasAlpha ? LoadChannel(*planes[3], run) : Splat(1);
            // Division by alpha happens while both are still raised to gamma. For gamma 2, a plane
            // value of 0.0625 with alpha 0.25 gives 0.25 and is stored as 0.5, with alpha 0.5.
            // Where alpha is practically 0 the colour becomes black instead of infinite.
            linear = linear * IfThenElseZero(alpha > 1e-7F, 1.F / alpha);
            StoreChannel(Pow(alpha, exponent), working, run, 3);
        }
        StoreRgb(Each(linear, [&](Floats v) { return Pow(v, exponent); }), working, run);
    }
}

void ClampPixels(OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect))
        UpdateColors(image, run, [&](Floats v) { return Clamp01(v); });
}

void BlendPixels(float intensity, const OVImageBuffer& untouched, OVImageBuffer& image)
{
    // An intensity of 0.25 takes 0.4 that had become 0.8 back to 0.5. The untouched image must
    // cover the whole rectangle and have the same colour channels.
    for (const Run run : Runs(image.rect))
        UpdateColors(image, untouched, run, [&](Floats v, Floats before) { return (v - before) * intensity + before; });
}

// Changes the colour values but not the organization, which ConvertAlpha updates afterwards. A
// value of 0.8 at alpha 0.5 becomes 0.4 and returns to 0.8; at alpha 0 premultiplying loses the
// colour for good.
void ScaleByAlpha(OVImageBuffer& image, AlphaKind wanted)
{
    for (const Run run : Runs(image.rect)) {
        const Floats alpha = LoadChannel(image, run, image.organization.AlphaIndex());
        UpdateColors(image, run, [&](Floats v) {
            return wanted == AlphaKind::Premultiplied ? v * alpha : IfThenElse(alpha > 0.F, v / alpha, v);
        });
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(LoadSamples);
HWY_EXPORT(StoreSamples);
HWY_EXPORT(RaiseChannels);
HWY_EXPORT(InterleavePlanes);
HWY_EXPORT(ClampPixels);
HWY_EXPORT(BlendPixels);
HWY_EXPORT(ScaleByAlpha);

namespace {

/// The exponent that takes values from one gamma to the other; exactly 1 when they agree.
float ReencodingExponent(const PixelOrganization& from, const PixelOrganization& to)
{
    // Asking for the gamma of an embedded profile means parsing it.
    if (from.colorSpace == to.colorSpace && from.iccProfile == to.iccProfile)
        return 1;
    const float fromGamma = ColorManager::GetGamma(from);
    const float toGamma = ColorManager::GetGamma(to);
    // Decodes with one gamma and encodes with the other in a single power: from gamma 2 to gamma 1
    // the exponent is 2, and 0.5 becomes 0.25. Tiny differences give exactly 1, which callers test
    // for to skip the work.
    return std::abs(fromGamma - toGamma) < 1e-6F ? 1 : fromGamma / toGamma;
}

// The current alpha kind is not consulted, so the caller must know it: premultiplying twice
// multiplies by alpha twice. Images without alpha are left alone.
void ConvertAlpha(OVImageBuffer& image, AlphaKind wanted)
{
    if (!image.organization.hasAlpha)
        return;
    HWY_DYNAMIC_DISPATCH(ScaleByAlpha)(image, wanted);
    image.organization.alphaKind = wanted;
}

} // namespace

void LoadLookWorkingImage(const OVImageBuffer& source, OVImageBuffer& working)
{
    HWY_DYNAMIC_DISPATCH(LoadSamples)(source, working);
    if (const float exponent = ReencodingExponent(source.organization, working.organization); exponent != 1)
        HWY_DYNAMIC_DISPATCH(RaiseChannels)(working, working.organization.colorChannels, exponent);
}

void StoreLookWorkingImage(const OVImageBuffer& working, OVImageBuffer& tile)
{
    OVImageBuffer encoded(working, tile.rect);
    if (const float exponent = ReencodingExponent(working.organization, tile.organization); exponent != 1) {
        // Cloning comes before the re-encoding, so that the working image keeps its values and can
        // be stored again. When the gammas agree, no copy is needed.
        encoded = encoded.Clone();
        HWY_DYNAMIC_DISPATCH(RaiseChannels)(encoded, encoded.pixelStep, exponent);
    }
    HWY_DYNAMIC_DISPATCH(StoreSamples)(encoded, tile);
}

void LoadBlurredPlanes(const BlurredPlanes& planes, bool hasAlpha, float gamma, OVImageBuffer& working)
{
    // The planes hold values raised to gamma, so the inverse brings them back; gamma must not be
    // 0.
    HWY_DYNAMIC_DISPATCH(InterleavePlanes)(planes, hasAlpha, 1 / gamma, working);
}

void ClampColors(OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(ClampPixels)(image);
}

void BlendByIntensity(float intensity, const OVImageBuffer& untouched, OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(BlendPixels)(intensity, untouched, image);
}

void CopyAlpha(const OVImageBuffer& source, OVImageBuffer& destination)
{
    if (!source.organization.hasAlpha || !destination.organization.hasAlpha)
        return;
    // Looked up for each image, so a grey one and an RGB one can exchange alpha. The source must
    // cover the destination's rectangle.
    const int from = source.organization.AlphaIndex();
    const int to = destination.organization.AlphaIndex();
    for (int y = destination.rect.top; y < destination.rect.bottom; ++y) {
        for (int x = destination.rect.left; x < destination.rect.right; ++x)
            destination.At<float>(x, y)[to] = source.At<float>(x, y)[from];
    }
}

void PremultiplyAlpha(OVImageBuffer& image)
{
    ConvertAlpha(image, AlphaKind::Premultiplied);
}

void UnpremultiplyAlpha(OVImageBuffer& image)
{
    ConvertAlpha(image, AlphaKind::Straight);
}

#endif
