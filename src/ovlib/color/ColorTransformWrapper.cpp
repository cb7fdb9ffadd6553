#include "ovlib/color/ColorTransformWrapper.h"

#include "ovlib/color/Matrix3x3.h"
#include "ovlib/image/Sample.h"

#include <algorithm>
#include <cassert>
#include <lcms2.h>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ovlib/color/ColorTransformWrapper.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

/// Pixels are worked on in runs that stay in the first-level cache, one plane of floats for each channel.
constexpr int kRun = 256;
using Planes = float[3][kRun];

constexpr hn::ScalableTag<float> kFloats;
constexpr hn::ScalableTag<std::int32_t> kInts;
constexpr int kLanes = hn::MaxLanes(kFloats);

/// Interleaved RGB of whole-number samples, which vectors can take apart and put together.
template <typename T, int Colors, int Step>
constexpr bool kVectorRgb = std::is_integral_v<T>&& Colors == 3 && Step == 3;

/// Samples are loaded as they stand, without scaling.
template <typename T, int Colors, int Step>
void LoadPlanes(const T* __restrict samples, int count, Planes& planes)
{
    int i = 0;
    if constexpr (kVectorRgb<T, Colors, Step>) {
        constexpr hn::Rebind<T, decltype(kFloats)> kSamples;
        for (; i + kLanes <= count; i += kLanes) {
            hn::Vec<decltype(kSamples)> r, g, b;
            hn::LoadInterleaved3(kSamples, samples + i * 3, r, g, b);
            hn::Store(hn::ConvertTo(kFloats, hn::PromoteTo(kInts, r)), kFloats, planes[0] + i);
            hn::Store(hn::ConvertTo(kFloats, hn::PromoteTo(kInts, g)), kFloats, planes[1] + i);
            hn::Store(hn::ConvertTo(kFloats, hn::PromoteTo(kInts, b)), kFloats, planes[2] + i);
        }
    }
    for (; i < count; ++i) {
        for (int c = 0; c < Colors; ++c)
            planes[c][i] = samples[i * Step + c];
    }
}

/// A vector of 0..1 as whole-number samples up to `white`, rounded.
HWY_INLINE auto Quantized(hn::Vec<decltype(kFloats)> v, float white)
{
    return hn::ConvertTo(kInts, v * hn::Set(kFloats, white) + hn::Set(kFloats, 0.5F));
}

template <typename T, int Colors, int Step>
void StorePlanes(const Planes& planes, int count, float white, T* __restrict samples)
{
    int i = 0;
    if constexpr (kVectorRgb<T, Colors, Step>) {
        // The planes hold 0..1, so truncation is rounding down as for the single samples below, and nothing saturates.
        constexpr hn::Rebind<T, decltype(kFloats)> kSamples;
        const auto sample = [&](int c) {
            return hn::DemoteTo(kSamples, Quantized(hn::Load(kFloats, planes[c] + i), white));
        };
        for (; i + kLanes <= count; i += kLanes)
            hn::StoreInterleaved3(sample(0), sample(1), sample(2), kSamples, samples + i * 3);
    }
    for (; i < count; ++i) {
        for (int c = 0; c < Colors; ++c) {
            if constexpr (std::is_floating_point_v<T>)
                samples[i * Step + c] = planes[c][i];
            else
                samples[i * Step + c] = static_cast<T>(static_cast<int>(planes[c][i] * white + 0.5F));
        }
    }
}

template <typename T>
void Load(const void* row, int first, int count, int colors, bool alpha, Planes& planes)
{
    const auto load = colors == 3 ? (alpha ? LoadPlanes<T, 3, 4> : LoadPlanes<T, 3, 3>)
                                  : (alpha ? LoadPlanes<T, 1, 2> : LoadPlanes<T, 1, 1>);
    load(static_cast<const T*>(row) + std::ptrdiff_t{first} * (colors + alpha), count, planes);
}

template <typename T>
void Store(const Planes& planes, int first, int count, int colors, bool alpha, float white, void* row)
{
    const auto store = colors == 3 ? (alpha ? StorePlanes<T, 3, 4> : StorePlanes<T, 3, 3>)
                                   : (alpha ? StorePlanes<T, 1, 2> : StorePlanes<T, 1, 1>);
    store(planes, count, white, static_cast<T*>(row) + std::ptrdiff_t{first} * (colors + alpha));
}

float WhiteOf(const ColorRowFormat& format)
{
    return format.bytesPerChannel == 1 ? kMaxValue8 : format.bytesPerChannel == 2 ? float(format.maxValue) : 1;
}

/// NaN gives `low`.
HWY_INLINE auto Limit(hn::Vec<decltype(kFloats)> v, float low)
{
    return IfThenElse(v > hn::Set(kFloats, low), Min(v, hn::Set(kFloats, 1)), hn::Set(kFloats, low));
}

/// The curve's entries at each index and after it.
HWY_INLINE auto EntriesAt(const ToneTable& curve, hn::Vec<decltype(kInts)> index)
{
#if HWY_TARGET == HWY_SCALAR
    return std::pair(hn::GatherIndex(kFloats, curve.values.data(), index),
                     hn::GatherIndex(kFloats, curve.values.data() + 1, index));
#else
    // Half as many look-ups of twice the width: each finds an entry and the next.
    constexpr hn::Repartition<std::int64_t, decltype(kFloats)> kWide;
    constexpr hn::Half<decltype(kInts)> kHalf;
    const auto* pairs = reinterpret_cast<const std::int64_t*>(curve.pairs.data());
    const auto lower = hn::BitCast(kFloats, hn::GatherIndex(kWide, pairs, hn::PromoteTo(kWide, hn::LowerHalf(index))));
    const auto upper =
        hn::BitCast(kFloats, hn::GatherIndex(kWide, pairs, hn::PromoteTo(kWide, hn::UpperHalf(kHalf, index))));
    return std::pair(hn::ConcatEven(kFloats, upper, lower), hn::ConcatOdd(kFloats, upper, lower));
#endif
}

/// Scales a plane, puts it through a curve if there is one, and holds it to 0..1.
void MapPlane(float* plane, int count, float scale, const ToneTable* curve)
{
    constexpr int kOneEntry = 1 << ToneTable::kFractionBits;
    for (int i = 0; i < count; i += kLanes) {
        auto v = hn::Load(kFloats, plane + i) * hn::Set(kFloats, scale);
        if (curve) {
            const auto bits = hn::BitCast(kInts, Limit(v, std::bit_cast<float>(ToneTable::kFirstBits))) -
                              hn::Set(kInts, ToneTable::kFirstBits);
            const auto index = hn::ShiftRight<ToneTable::kFractionBits>(bits);
            const auto fraction =
                hn::ConvertTo(kFloats, And(bits, hn::Set(kInts, kOneEntry - 1))) * hn::Set(kFloats, 1.F / kOneEntry);
            const auto [low, high] = EntriesAt(*curve, index);
            v = low + (high - low) * fraction;
        }
        hn::Store(Limit(v, 0), kFloats, plane + i);
    }
}

// An 8-bit result of MapPlane is a step function of the sample's bits. Between two entries of the curve it rises by
// at most one step for the curves of screens and files, so each interval keeps the byte at its start and the fraction
// from which the next byte holds. Intervals that fall, or rise by more, are marked and take the interpolation.
constexpr std::uint32_t kByteStepInterpolate = 1U << 31;
constexpr int kByteStepNever = 1 << ToneTable::kFractionBits;

/// The byte that MapPlane and then Quantized give to the sample whose bits are `index` and `fraction`.
std::int32_t ByteOf(const ToneTable& curve, int index, int fraction)
{
    const std::int32_t bits = ToneTable::kFirstBits + (index << ToneTable::kFractionBits) + fraction;
    HWY_ALIGN float plane[kLanes];
    std::fill_n(plane, kLanes, std::bit_cast<float>(bits));
    MapPlane(plane, kLanes, 1, &curve);
    return hn::GetLane(Quantized(hn::Load(kFloats, plane), kMaxValue8));
}

std::vector<std::uint32_t> MakeByteSteps(const ToneTable& curve)
{
    constexpr int kLastFraction = kByteStepNever - 1;
    std::vector<std::uint32_t> steps(ToneTable::kLastIndex + 1);
    for (int index = 0; index <= ToneTable::kLastIndex; ++index) {
        const std::int32_t first = ByteOf(curve, index, 0), last = ByteOf(curve, index, kLastFraction);
        if (first == last) {
            steps[index] = std::uint32_t(first) | std::uint32_t(kByteStepNever) << 8;
            continue;
        }
        if (last != first + 1) {
            steps[index] = kByteStepInterpolate;
            continue;
        }
        // Rounding keeps each operation monotonic, so the bytes rise once: find the first fraction that has the next.
        int below = 0, at = kLastFraction;
        while (at - below > 1) {
            const int middle = (below + at) / 2;
            (ByteOf(curve, index, middle) == first ? below : at) = middle;
        }
        steps[index] = std::uint32_t(first) | std::uint32_t(at) << 8;
    }
    return steps;
}

/// MapPlane with a curve and a scale of 1, for 8-bit output: leaves each sample as the byte it gives over 255, which
/// Quantized takes back to that byte.
void MapPlaneToBytes(float* plane, int count, const ToneTable& curve, const std::uint32_t* steps)
{
    constexpr int kOneEntry = 1 << ToneTable::kFractionBits;
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const auto v = hn::Load(kFloats, plane + i);
        const auto bits = hn::BitCast(kInts, Limit(v, std::bit_cast<float>(ToneTable::kFirstBits))) -
                          hn::Set(kInts, ToneTable::kFirstBits);
        const auto index = hn::ShiftRight<ToneTable::kFractionBits>(bits);
        const auto fraction = And(bits, hn::Set(kInts, kOneEntry - 1));
        const auto step = hn::GatherIndex(kInts, reinterpret_cast<const std::int32_t*>(steps), index);
        if (!hn::AllFalse(kInts, hn::Lt(step, hn::Zero(kInts)))) {
            MapPlane(plane + i, kLanes, 1, &curve);
            continue;
        }
        const auto byte = And(step, hn::Set(kInts, 0xFF));
        const auto from = hn::ShiftRight<8>(step);
        const auto stepped = IfThenElse(hn::Lt(fraction, from), byte, byte + hn::Set(kInts, 1));
        hn::Store(hn::ConvertTo(kFloats, stepped) * hn::Set(kFloats, 1.F / kMaxValue8), kFloats, plane + i);
    }
    // The last samples of a row are stored one at a time, with arithmetic of their own.
    if (i < count)
        MapPlane(plane + i, count - i, 1, &curve);
}

void MapBytePlane(float* plane, int count, const ToneTable& curve)
{
    for (int i = 0; i < count; i += kLanes) {
        const auto index = hn::ConvertTo(kInts, hn::Load(kFloats, plane + i));
        hn::Store(hn::GatherIndex(kFloats, curve.ofByte.data(), index), kFloats, plane + i);
    }
}

/// For samples that are working codes, 0..ToneTable::kWorkingWhite as floats: the same as MapPlane with a scale of
/// 1 / kWorkingWhite, by one look-up. Larger codes count as white.
void MapWorkingPlane(float* plane, int count, const float* table)
{
    const auto white = hn::Set(kInts, ToneTable::kWorkingWhite);
    for (int i = 0; i < count; i += kLanes) {
        const auto index = Min(hn::ConvertTo(kInts, hn::Load(kFloats, plane + i)), white);
        hn::Store(hn::GatherIndex(kFloats, table, index), kFloats, plane + i);
    }
}

void MultiplyPlanes(Planes& planes, int count, const std::array<float, 9> m)
{
    for (int i = 0; i < count; ++i) {
        const float r = planes[0][i], g = planes[1][i], b = planes[2][i];
        for (int c = 0; c < 3; ++c)
            planes[c][i] = m[3 * c] * r + m[3 * c + 1] * g + m[3 * c + 2] * b;
    }
}

void TransformInLibrary(Planes& planes, int count, cmsHTRANSFORM transform)
{
    float pixels[3 * kRun] = {}; // Filled up to `count`, which the compiler cannot see.
    StorePlanes<float, 3, 3>(planes, count, 1, pixels);
    cmsDoTransform(transform, pixels, pixels, count);
    LoadPlanes<float, 3, 3>(pixels, count, planes);
}

/// The first part of a run's conversion: each plane of samples as it stands, to 0..1 of the source's curves.
void ToLinear(const ColorTransformWrapper::Steps& steps, Planes& planes, int count)
{
    const int inBytes = steps.from.bytesPerChannel;
    for (int c = 0; c < steps.colorChannels; ++c) {
        std::fill(planes[c] + count, planes[c] + hwy::RoundUpTo(count, kLanes), 0.F);
        if (inBytes == 1 && steps.toLinear[c])
            MapBytePlane(planes[c], count, *steps.toLinear[c]);
        else if (steps.ofWorkingCode[c])
            MapWorkingPlane(planes[c], count, steps.ofWorkingCode[c]);
        else
            MapPlane(planes[c], count, 1 / WhiteOf(steps.from), steps.toLinear[c].get());
    }
}

/// The rest: from 0..1 of the source's curves to that of the destination's, still in floats.
void FromLinear(const ColorTransformWrapper::Steps& steps, Planes& planes, int count)
{
    if (steps.matrix)
        MultiplyPlanes(planes, count, *steps.matrix);
    if (steps.libraryTransform)
        TransformInLibrary(planes, count, steps.libraryTransform.get());

    for (int c = 0; c < steps.colorChannels && (steps.fromLinear[c] || steps.libraryTransform); ++c) {
        if (steps.byteSteps[c])
            MapPlaneToBytes(planes[c], count, *steps.fromLinear[c], steps.byteSteps[c]);
        else
            MapPlane(planes[c], count, 1, steps.fromLinear[c].get());
    }
}

/// Looks up the tables of the curves that the formats call for, once for all rows.
void FindTables(ColorTransformWrapper::Steps& steps)
{
    const bool workingCodes = steps.from.bytesPerChannel == 2 && WhiteOf(steps.from) == float(ToneTable::kWorkingWhite);
    const bool bytesOut = steps.to.bytesPerChannel == 1 && WhiteOf(steps.to) == kMaxValue8;
    for (int c = 0; c < steps.colorChannels; ++c) {
        if (workingCodes && steps.toLinear[c])
            steps.ofWorkingCode[c] = steps.toLinear[c]->OfWorkingCodes().data();
        if (bytesOut && steps.fromLinear[c])
            steps.byteSteps[c] = steps.fromLinear[c]->ByteSteps(MakeByteSteps).data();
    }
}

auto StoreOf(const ColorRowFormat& format)
{
    const int bytes = format.bytesPerChannel;
    return bytes == 1 ? Store<std::uint8_t> : bytes == 2 ? Store<std::uint16_t> : Store<float>;
}

void TransformRuns(const ColorTransformWrapper::Steps& steps, const void* source, void* destination, int pixelCount)
{
    const int inBytes = steps.from.bytesPerChannel;
    const auto load = inBytes == 1 ? Load<std::uint8_t> : inBytes == 2 ? Load<std::uint16_t> : Load<float>;
    const auto store = StoreOf(steps.to);

    HWY_ALIGN Planes planes;
    for (int first = 0; first < pixelCount; first += kRun) {
        const int count = std::min(kRun, pixelCount - first);
        load(source, first, count, steps.colorChannels, steps.from.hasAlpha, planes);
        ToLinear(steps, planes, count);
        FromLinear(steps, planes, count);
        store(planes, first, count, steps.colorChannels, steps.to.hasAlpha, WhiteOf(steps.to), destination);
    }
}

/// What ToLinear gives each byte once it is widened to the 2-byte source format.
void LinearOfWidenedBytes(const ColorTransformWrapper::Steps& steps, ColorTransformWrapper::ByteTables& tables)
{
    static_assert(kRun >= 256);
    HWY_ALIGN Planes planes;
    const auto white = static_cast<unsigned>(steps.from.maxValue);
    for (int c = 0; c < steps.colorChannels; ++c) {
        for (unsigned byte = 0; byte < 256; ++byte)
            planes[c][byte] = float(white * byte / kMaxValue8);
    }
    ToLinear(steps, planes, 256);
    for (int c = 0; c < steps.colorChannels; ++c)
        std::copy_n(planes[c], 256, tables[c].begin());
}

void TransformWidenedByteRuns(const ColorTransformWrapper::Steps& steps,
                              const ColorTransformWrapper::ByteTables& tables, const std::uint8_t* source,
                              void* destination, int pixelCount)
{
    const auto store = StoreOf(steps.to);
    HWY_ALIGN Planes planes;
    for (int first = 0; first < pixelCount; first += kRun) {
        const int count = std::min(kRun, pixelCount - first);
        Load<std::uint8_t>(source, first, count, steps.colorChannels, steps.from.hasAlpha, planes);
        for (int c = 0; c < steps.colorChannels; ++c) {
            std::fill(planes[c] + count, planes[c] + hwy::RoundUpTo(count, kLanes), 0.F);
            for (int i = 0; i < count; i += kLanes) {
                const auto index = hn::ConvertTo(kInts, hn::Load(kFloats, planes[c] + i));
                hn::Store(hn::GatherIndex(kFloats, tables[c].data(), index), kFloats, planes[c] + i);
            }
        }
        FromLinear(steps, planes, count);
        store(planes, first, count, steps.colorChannels, steps.to.hasAlpha, WhiteOf(steps.to), destination);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(TransformRuns);
HWY_EXPORT(FindTables);
HWY_EXPORT(LinearOfWidenedBytes);
HWY_EXPORT(TransformWidenedByteRuns);

ColorTransformWrapper::Steps ColorTransformWrapper::StepsBetween(const ColorProfileWrapper& source,
                                                                 ColorRowFormat sourceFormat,
                                                                 const ColorProfileWrapper& destination,
                                                                 ColorRowFormat destinationFormat, int colorChannels)
{
    Steps steps{sourceFormat, destinationFormat, colorChannels};
    if (!source.IsOpen() || !destination.IsOpen() || *source.Bytes() == *destination.Bytes())
        return steps;

    if (colorChannels == 1) {
        constexpr int kGreen = 1;
        if (source.ToneCurves().toLinear[kGreen] && destination.ToneCurves().fromLinear[kGreen]) {
            steps.toLinear[0] = source.ToneCurves().toLinear[kGreen];
            steps.fromLinear[0] = destination.ToneCurves().fromLinear[kGreen];
        }
        return steps;
    }

    const auto toXyz = source.ShaperMatrix();
    const auto fromXyz = Inverse3x3(destination.ShaperMatrix().value_or(Matrix3x3{}));
    if (toXyz && fromXyz) {
        steps.toLinear = source.ToneCurves().toLinear;
        std::ranges::copy(Matrix3x3Times(*fromXyz, *toXyz), steps.matrix.emplace().begin());
        steps.fromLinear = destination.ToneCurves().fromLinear;
    } else if (cmsHTRANSFORM transform =
                   cmsCreateTransform(source.m_handle.get(), TYPE_RGB_FLT, destination.m_handle.get(), TYPE_RGB_FLT,
                                      INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE)) {
        steps.libraryTransform.reset(transform, cmsDeleteTransform);
    }
    return steps;
}

ColorTransformWrapper::ColorTransformWrapper(const ColorProfileWrapper& source, ColorRowFormat sourceFormat,
                                             const ColorProfileWrapper& destination, ColorRowFormat destinationFormat,
                                             int colorChannels)
    : m_steps(StepsBetween(source, sourceFormat, destination, destinationFormat, colorChannels))
{
    HWY_DYNAMIC_DISPATCH(FindTables)(m_steps);
    if (sourceFormat.bytesPerChannel == 2)
        HWY_DYNAMIC_DISPATCH(LinearOfWidenedBytes)(m_steps, m_ofWidenedByte);
}

void ColorTransformWrapper::TransformRow(const void* source, void* destination, int pixelCount) const
{
    HWY_DYNAMIC_DISPATCH(TransformRuns)(m_steps, source, destination, pixelCount);
}

bool ColorTransformWrapper::ChangesColors() const
{
    const auto present = [](const std::shared_ptr<const ToneTable>& table) { return table != nullptr; };
    return m_steps.libraryTransform || m_steps.matrix || std::ranges::any_of(m_steps.toLinear, present) ||
           std::ranges::any_of(m_steps.fromLinear, present);
}

void ColorTransformWrapper::TransformWidenedBytes(const std::uint8_t* source, void* destination, int pixelCount) const
{
    assert(m_steps.from.bytesPerChannel == 2);
    HWY_DYNAMIC_DISPATCH(TransformWidenedByteRuns)(m_steps, m_ofWidenedByte, source, destination, pixelCount);
}

#endif
