/*
 * Brightens shadows and darkens highlights by adding an offset curve to the RGB channels. `From`
 * scales two fixed full-strength curves by the slider amounts and by gains drawn from the image
 * statistics, and sums them into one table. `RecoverShadowsHighlights` then interpolates that
 * table for each channel, bends the result near black and white, and restores the hue.
 */
#include "look/operations/ShadowsHighlights.h"

#include "look/operations/LookValues.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/ShadowsHighlights.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

// Adds the offset, but bends the end it pushes towards. With an offset of 0.2 the shoulder starts
// at 0.7, where both branches give 0.9, and reaches 1 at v = 1. With -0.1 the toe starts at 0.2,
// and a v of 0.1 becomes 0.025 instead of 0. For an offset on the other side a divisor can be
// zero, but the selection then drops that branch for v within 0..1.
HWY_INLINE Floats AddSoftly(Floats v, Floats offset)
{
    const Floats low = IfThenElseZero(offset < 0.F, 0.1F - offset);
    const Floats high = IfThenElse(offset > 0.F, 0.9F - offset, Splat(1));
    const Floats toe = v / low;
    const Floats shoulder = (0.9F * (1.F - v) + (v - high)) / (1.F - high);
    return InsideUnit(v, IfThenElse(v < low, 0.1F * toe * toe, IfThenElse(v > high, shoulder, v + offset)));
}

void AddOffsets(const ShadowsHighlightsCurve& curve, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect)) {
        const Rgb color = LoadRgb(image, run);
        const Rgb moved =
            Each(color, [&](Floats v) { return AddSoftly(v, Interpolate(curve.offsets.data(), curve.kLevels, v)); });
        // Channels of one pixel get different offsets, which would shift its hue, so the unchanged
        // colour is kept for `RestoreHue`.
        StoreRgb(Clamp01(RestoreHue(moved, color)), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(AddOffsets);

namespace {

constexpr int kLevels = ShadowsHighlightsCurve::kLevels;
using Curve = std::array<float, kLevels>;

constexpr int kWhite = kLevels - 1;
constexpr int kMiddle = 132; ///< Where the shadows end and the highlights begin.

/// Between these levels the shadow curve fades out and the highlight curve fades in.
constexpr int kFadeStart = 78;
constexpr int kFadeEnd = 180;

/// The share of histogram equalisation in both curves; the rest is the fixed target.
constexpr float kEqualisation = 0.1F;

float Tone(int level)
{
    return float(level) / kWhite;
}

/// The histogram of an ideal picture, with one peak in the shadows and one in the lights.
float ReferenceCount(int level)
{
    // The counts stay well above zero at all 256 levels, so the sum that `EqualisingOffsets`
    // divides by is positive.
    const auto peak = [level](double centre) { return std::exp(-0.5 * std::pow((level - centre) / 51.2, 2)) / 51.2; };
    return float(std::floor((peak(64) + peak(179.2)) * 230400));
}

/// The offsets that equalise the reference histogram, raised to `exponent`, between two levels.
Curve EqualisingOffsets(int first, int last, float exponent)
{
    Curve offsets{};
    float sum = 0;
    for (int i = first; i <= last; ++i)
        offsets[i] = sum += std::pow(ReferenceCount(i), exponent);
    // Needs the finished sum, hence a second loop. The offset comes out as 0 at `last`, and levels
    // outside the range keep 0.
    for (int i = first; i <= last; ++i)
        offsets[i] = offsets[i] / sum * Tone(last - first) + Tone(first) - Tone(i);
    return offsets;
}

/// Where full lift takes a tone of up to 0.4.
float LiftTarget(float x)
{
    // Black stays black, although tones just above it start at 0.02. The later pieces meet at 0.07
    // for x = 0.02 and at 0.42 for x = 0.1.
    if (x <= 0)
        return 0;
    if (x <= 0.02F)
        return 2.5F * x + 0.02F;
    if (x <= 0.1F)
        return 0.35F * std::sqrt((x - 0.02F) / 0.08F) + 0.07F;
    return 0.2F * std::pow((x - 0.1F) / 0.3F, 0.6F) + 0.42F;
}

/// Where full recovery takes a tone above 0.52.
float RecoveryTarget(float x)
{
    // Below 0.52 the power of a negative number would be NaN; the caller starts at level 180,
    // about 0.71. White goes to about 0.9.
    return 3.4F * std::pow(x - 0.52F, 2.7F) + 0.43F;
}

Curve FullLiftOffsets()
{
    const Curve equalising = EqualisingOffsets(0, kMiddle, 1);
    Curve offsets{};
    for (int i = 0; i <= kFadeStart; ++i) {
        // Equalisation grows to its full tenth over the first 25 levels; at level 5 its share is
        // 0.02.
        const float share = kEqualisation * std::min(i / 25.F, 1.F);
        const float fade = std::min((kMiddle - i) / 107.F, 1.F);
        offsets[i] = (1 - share) * (LiftTarget(Tone(i)) - Tone(i)) + share * equalising[i] * fade;
    }
    // A straight line down from the value just computed at level 78: half of it is left at level
    // 129, nothing at 180.
    for (int i = kFadeStart + 1; i <= kFadeEnd; ++i)
        offsets[i] = float(kFadeEnd - i) / (kFadeEnd - kFadeStart) * offsets[kFadeStart];
    return offsets;
}

Curve FullRecoveryOffsets()
{
    const Curve equalising = EqualisingOffsets(kMiddle, kWhite, 0.64F);
    Curve offsets{};
    for (int i = kFadeEnd; i <= kWhite; ++i) {
        const float share = kEqualisation * std::min((kWhite - i) / 26.F, 1.F);
        const float fade = std::min((i - kMiddle) / 97.F, 1.F);
        offsets[i] = (1 - share) * (RecoveryTarget(Tone(i)) - Tone(i)) + share * equalising[i] * fade;
    }
    // Runs after the loop above because it scales the value at level 180.
    for (int i = kFadeStart; i < kFadeEnd; ++i)
        offsets[i] = float(i - kFadeStart) / (kFadeEnd - kFadeStart) * offsets[kFadeEnd];
    return offsets;
}

struct Gains {
    float shadows;
    float highlights;
};

/// Both halves hold back in flat or noisy pictures, and by `joint` when they are used together.
Gains GainsFor(const ImageStatistics& statistics, float joint)
{
    const float luma = MeanLuma(statistics.mean);
    // Pulls the mean brightness towards 0.52; a mean of zero counts as a neutral 0.5.
    const float key = luma > 0 ? std::clamp((luma - 0.52F) * 0.3F + 0.52F, 0.35F, 0.65F) : 0.5F;
    const float upperLuma = MeanLuma(statistics.upperMean);
    // A luma spread of 0.5 with both fractions at 0.2 gives 0.5 * 0.21 * 0.21 * 100, about 2.2,
    // which is enough for both gains to reach their full range factor.
    const float range = ((upperLuma > 0 ? upperLuma : 0.75F) - MeanLuma(statistics.lowerMean)) *
                        (statistics.shadowFraction + 0.01F) * (statistics.highlightFraction + 0.01F) * 100;
    const float noise = std::abs(statistics.localSpread - 0.0025F);

    return {(key <= 0.5F ? 1 : 1.5F - key) * joint * std::sqrt(std::clamp(range, 0.3F, 2.2F) / 2.2F) *
                std::sqrt(std::exp(-35 * noise)),
            (key >= 0.5F ? 1.1F : (key + 0.6F) * joint) * joint * std::sqrt(std::clamp(range, 0.5F, 1.5F) / 1.5F) *
                std::sqrt(std::exp(-15 * noise))};
}

} // namespace

std::optional<ShadowsHighlightsCurve> ShadowsHighlightsCurve::From(const MediaParams& params,
                                                                   const ImageStatistics& statistics)
{
    // Only positive Shadows and negative Highlights count here: 40 and -30 give 0.4 and 0.3.
    const float lift = std::max(GetParamPercent(params, Key::Shadows), 0.F);
    const float recovery = std::max(-GetParamPercent(params, Key::Highlights), 0.F);
    if (lift == 0 && recovery == 0)
        return {};

    // These do not depend on the picture, so they are built once, on first use.
    static const Curve fullLift = FullLiftOffsets();
    static const Curve fullRecovery = FullRecoveryOffsets();
    // The joint factor is 1 when one slider is idle, and 0.3 / 1.3, about 0.23, when both are at
    // full strength.
    const Gains gains = GainsFor(statistics, (1.3F - std::min(lift, recovery)) / 1.3F);

    ShadowsHighlightsCurve curve;
    for (int i = 0; i < kLevels; ++i)
        curve.offsets[i] = fullLift[i] * lift * gains.shadows + fullRecovery[i] * recovery * gains.highlights;
    return curve;
}

void RecoverShadowsHighlights(const ShadowsHighlightsCurve& curve, OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(AddOffsets)(curve, image);
}

#endif
