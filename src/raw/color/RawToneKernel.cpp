/*
 * Develops rows of interleaved 16-bit RGB in place, one vector of pixels at a time, through the
 * exposure, tone and gamma curves. Highway compiles the first part once per CPU target, and Run
 * picks the best of these at run time. A transform selects the interpolating version, because
 * converted camera values are fractional; without one, curve positions are truncated to whole
 * entries. Curves must come from Prepare, whose packed pairs the lookup relies on.
 */
#include "raw/color/RawToneKernel.h"

#undef HWY_TARGET_INCLUDE
// Must name this very file: foreach_target.h includes it again for each target.
#define HWY_TARGET_INCLUDE "raw/color/RawToneKernel.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace RawToneKernel::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr hn::ScalableTag<float> kFloats;
constexpr hn::RebindToSigned<decltype(kFloats)> kIntegers;
// Has as many lanes as kFloats, so a vector of samples widens to exactly one vector of floats.
constexpr hn::Rebind<std::uint16_t, decltype(kFloats)> kSamples;
using Floats = hn::Vec<decltype(kFloats)>;

/// Positions must lie in 0..65535.
template <bool Interpolate>
HWY_INLINE Floats LookUp(const std::int32_t* curve, Floats position)
{
    const auto index = hn::ConvertTo(kIntegers, position);
    const auto pair = hn::GatherIndex(kIntegers, curve, index);
    const auto mask = hn::Set(kIntegers, kRawMax);
    const Floats below = hn::ConvertTo(kFloats, pair & mask);
    if constexpr (!Interpolate)
        return below;
    // The shift copies the sign bit, so an upper entry of 40000 arrives as -25536 until the mask
    // restores it. With entries 100 and 104, position 10.25 gives 101.
    const Floats above = hn::ConvertTo(kFloats, hn::ShiftRight<16>(pair) & mask);
    return below + (position - hn::ConvertTo(kFloats, index)) * (above - below);
}

HWY_INLINE void Convert(const CameraTransform& transform, Floats& red, Floats& green, Floats& blue)
{
    // Clipped copies are needed because red is overwritten before the rows for green and blue read
    // all three inputs.
    const Floats r = hn::Min(red, hn::Set(kFloats, transform.clipLevels[0] * kRawMax));
    const Floats g = hn::Min(green, hn::Set(kFloats, transform.clipLevels[1] * kRawMax));
    const Floats b = hn::Min(blue, hn::Set(kFloats, transform.clipLevels[2] * kRawMax));
    const auto row = [&](int i) HWY_ATTR {
        const Floats sum = r * hn::Set(kFloats, transform.matrix(i, 0)) + g * hn::Set(kFloats, transform.matrix(i, 1)) +
                           b * hn::Set(kFloats, transform.matrix(i, 2));
        // Written so that not-a-number gives 0: the result indexes a table.
        return hn::IfThenElseZero(sum > hn::Zero(kFloats), hn::Min(sum, hn::Set(kFloats, kRawMax)));
    };
    red = row(0);
    green = row(1);
    blue = row(2);
}

/// Develops one vector's worth of interleaved pixels.
template <bool Interpolate>
HWY_INLINE void DevelopPixels(std::uint16_t* pixels, const Curves& curves, const CameraTransform* transform)
{
    hn::Vec<decltype(kSamples)> first, second, third;
    hn::LoadInterleaved3(kSamples, pixels, first, second, third);
    const auto widened = [](auto samples)
                             HWY_ATTR { return hn::ConvertTo(kFloats, hn::PromoteTo(kIntegers, samples)); };
    Floats red = widened(first);
    Floats green = widened(second);
    Floats blue = widened(third);
    if constexpr (Interpolate)
        Convert(*transform, red, green, blue);
    red = LookUp<Interpolate>(curves.exposure, red);
    green = LookUp<Interpolate>(curves.exposure, green);
    blue = LookUp<Interpolate>(curves.exposure, blue);

    // The lowest and the highest channel take the tone curve; the middle one stays in proportion, which keeps the hue.
    const Floats low = hn::Min(hn::Min(red, green), blue);
    const Floats high = hn::Max(hn::Max(red, green), blue);
    // Keeps the division below defined for grey pixels: channel - low is 0 there, so each channel
    // becomes tonedLow.
    const Floats range = hn::Max(high - low, hn::Set(kFloats, 1e-20F));
    const Floats tonedLow = LookUp<Interpolate>(curves.tone, low);
    const Floats tonedRange = LookUp<Interpolate>(curves.tone, high) - tonedLow;
    const auto finished = [&](Floats channel) HWY_ATTR {
        // Channels 10000, 20000 and 50000, with the outer two toned to 8000 and 56000, put the
        // middle one at 8000 + 0.25 * 48000 = 20000.
        const Floats toned = tonedLow + (channel - low) / range * tonedRange;
        return hn::DemoteTo(kSamples, hn::ConvertTo(kIntegers, LookUp<Interpolate>(curves.gamma, toned)));
    };
    hn::StoreInterleaved3(finished(red), finished(green), finished(blue), kSamples, pixels);
}

template <bool Interpolate>
void DevelopRow(std::span<std::uint16_t> row, const Curves& curves, const CameraTransform* transform)
{
    const std::size_t step = hn::Lanes(kFloats) * kRgbChannels;
    for (; row.size() >= step; row = row.subspan(step))
        DevelopPixels<Interpolate>(row.data(), curves, transform);

    // Pixels that do not fill a vector are developed in a zero-padded copy, so nothing past the
    // row is read or written. With 8 lanes a step is 24 samples: a row of 300 leaves 12 for this.
    // If none are left, the padding is developed and nothing is copied back.
    std::array<std::uint16_t, hn::MaxLanes(kFloats) * kRgbChannels> rest{};
    std::ranges::copy(row, rest.begin());
    DevelopPixels<Interpolate>(rest.data(), curves, transform);
    std::copy_n(rest.begin(), row.size(), row.begin());
}

} // namespace

void DevelopImage(OVImageBuffer& image, const Curves& curves, const CameraTransform* transform)
{
    // The version is chosen by the same null test that the interpolating one depends on, since it
    // dereferences the transform.
    for (int y = image.rect.top; y < image.rect.bottom; ++y)
        (transform ? DevelopRow<true> : DevelopRow<false>)(image.Row<std::uint16_t>(y), curves, transform);
}

} // namespace RawToneKernel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace RawToneKernel {

HWY_EXPORT(DevelopImage);

Curve Prepare(const RawCurveTable& table)
{
    // The last entry is paired with itself, so a lookup at the top of the range needs no entry
    // beyond the table. Neighbouring entries 5 and 9 pack into 5 + 9 * 65536 = 589829.
    Curve curve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        curve[i] = table[i] | table[std::min(i + 1, table.size() - 1)] << 16;
    return curve;
}

void Run(OVImageBuffer& image, const Curves& curves, const CameraTransform* transform)
{
    HWY_DYNAMIC_DISPATCH(DevelopImage)(image, curves, transform);
}

} // namespace RawToneKernel
#endif
