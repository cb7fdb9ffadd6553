/*
 * Applies the finishing adjustments to an image in a fixed order: saturation, colour filters,
 * local contrast, then sharpening. Each step works in place on the result of the one before, and a
 * neutral setting skips its step. Margin uses the same conditions as the steps that look at
 * neighbouring pixels, so the two must change together.
 */
#include "raw/color/LookAdjustments.h"

#include "ovlib/color/PercentAdjustments.h"
#include "raw/demosaic/RawSamples.h"

#include <array>

namespace {

constexpr int kNeutralPercent = 100;
constexpr int kContrastPivot = 32768;
constexpr int kContrastWindowRadius = 10;
constexpr int kDefaultSharpening = 20;
constexpr int kSmallRadius = 2;
constexpr int kLargeRadius = 6;

bool UsesContrastWindow(const LookAdjustments& look)
{
    return look.localContrast > kNeutralPercent;
}

/// The gain of one component of a warming (positive) or cooling (negative) filter at a density in percent.
float FilterGain(int density, int component)
{
    constexpr std::array kWarming{234 * 280, 224 * 280, 184 * 280};
    constexpr std::array kCooling{212 * 259, 235 * 259, 253 * 259};
    // The gain blends the filter with 1 by density: at 25 the filter counts for a quarter, at 0
    // the gain is exactly 1.
    const int share = std::abs(density);
    // The remainder wraps the tint's shifted index, so blue, asking for component 3, gets
    // component 0.
    const int filter = (density > 0 ? kWarming : kCooling)[component % 3];
    return static_cast<float>(filter * share + (100 - share) * kRawMax) / 100 / kRawMax;
}

} // namespace

int LookAdjustments::Margin() const
{
    // A tone of 0 still sharpens and needs its margin. With both steps active the margins add up,
    // 7 + 11 = 18, since the second reads pixels the first has changed.
    return (tone >= 0 ? kLargeRadius + 1 : 0) + (UsesContrastWindow(*this) ? kContrastWindowRadius + 1 : 0);
}

void ApplyLookAdjustments(OVImageBuffer& image, const LookAdjustments& look)
{
    if (look.saturation != 0)
        AdjustSaturationPercent(image, kNeutralPercent + look.saturation);

    if (look.warmth != 0 || look.tint != 0) {
        // The tint is the same filter with its components moved on by one.
        const auto gain = [&](int channel) {
            return FilterGain(look.warmth, channel) * FilterGain(look.tint, channel + 1);
        };
        ApplyChannelGains(image, gain(0), gain(1), gain(2));
    }

    // A setting of 120 and one of 20 both pass 120 percent, but only the former uses the window;
    // -30 passes 70.
    if (UsesContrastWindow(look))
        AdjustLocalContrastPercent(image, kContrastPivot, look.localContrast, true);
    else if (look.localContrast != 0)
        AdjustLocalContrastPercent(image, kContrastPivot, kNeutralPercent + look.localContrast, false);

    if (look.tone >= 0) {
        AdjustTonePercent(image, kNeutralPercent + (look.tone > 0 ? look.tone : kDefaultSharpening), kSmallRadius,
                          kLargeRadius);
    }
}
