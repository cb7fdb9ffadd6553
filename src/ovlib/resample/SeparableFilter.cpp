/*
 * Filters an image in two passes without storing the whole intermediate result. For each
 * destination row, `FilterRows` reads the source rows not yet seen, filters them across into a
 * ring of float rows, and then filters that window down into the destination's sample type.
 * Highway compiles the filters once for each processor target, and the functions at the end choose
 * among them at run time.
 */
#include "ovlib/resample/SeparableFilter.h"

#include "ovlib/image/Image.h"

#undef HWY_TARGET_INCLUDE
// Highway includes this file again for each target, so the path has to follow the file when it is
// moved or renamed.
#define HWY_TARGET_INCLUDE "ovlib/resample/SeparableFilter.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

/// Rows of floats are this much longer than their samples, so that loops need no remainder.
constexpr int kRowSlack = 16;

// The columns are not clipped here: the whole range has to lie in the source row.
void ReadRow(const OVImageBuffer& source, int y, AxisRange columns, float* samples)
{
    const std::ptrdiff_t count = std::ptrdiff_t{columns.Size()} * source.pixelStep;
    if (source.bytesPerChannel == 1)
        std::copy_n(source.At<std::uint8_t>(columns.first, y), count, samples);
    else if (source.bytesPerChannel == 2)
        std::copy_n(source.At<std::uint16_t>(columns.first, y), count, samples);
    else
        std::copy_n(source.At<float>(columns.first, y), count, samples);
}

/// A vector holds one pixel; what it spills into the next is overwritten in turn.
void FilterAcross(const AxisKernel& kernel, int firstColumn, int channels, const float* in, float* out)
{
    constexpr hn::CappedTag<float, 4> kTag;
    const int taps = kernel.taps;
    const float* weights = kernel.weights.data();
    for (const int start : kernel.starts) {
        // `in` begins at `firstColumn`: with 3 channels, start 12 and first column 10, the window
        // begins at sample 6.
        const float* window = in + std::ptrdiff_t{start - firstColumn} * channels;
        for (int channel = 0; channel < channels; channel += hn::MaxLanes(kTag)) {
            auto sum = hn::Zero(kTag);
            for (int tap = 0; tap < taps; ++tap)
                sum = sum + hn::LoadU(kTag, window + tap * channels + channel) * hn::Set(kTag, weights[tap]);
            // The last pixel has no successor to overwrite its spill, which lands in the row's
            // slack; `in` is read past its end likewise. Both rows therefore need `kRowSlack`.
            hn::StoreU(sum, kTag, out + channel);
        }
        weights += taps;
        out += channels;
    }
}

template <typename T>
void FilterDown(std::span<const float* const> rows, const float* weights, std::span<T> out)
{
    constexpr hn::CappedTag<float, kRowSlack> kTag;
    constexpr hn::Rebind<T, decltype(kTag)> kSampleTag;
    constexpr std::size_t kLanes = hn::MaxLanes(kTag);

    for (std::size_t i = 0; i < out.size(); i += kLanes) {
        auto sum = hn::Zero(kTag);
        for (std::size_t tap = 0; tap < rows.size(); ++tap)
            sum = sum + hn::LoadU(kTag, rows[tap] + i) * hn::Set(kTag, weights[tap]);
        // Filters with negative weights overshoot, so the sum is held to the range. A NaN fails
        // the comparison and becomes 0.
        sum = IfThenElseZero(sum > hn::Zero(kTag), Min(sum, hn::Set(kTag, kFullSample<T>)));

        T remainder[kLanes];
        // The destination has no slack, so an incomplete last block goes through `remainder`. With
        // 20 samples and 8 lanes, the block at 16 copies only 4.
        T* samples = i + kLanes <= out.size() ? &out[i] : remainder;
        if constexpr (std::is_floating_point_v<T>) {
            hn::StoreU(sum, kTag, samples);
        } else {
            // The conversion truncates, which rounds to nearest after adding 0.5 because the sum
            // is not negative: 99.6 becomes 100.
            const auto rounded = hn::ConvertTo(hn::RebindToSigned<decltype(kTag)>(), sum + hn::Set(kTag, 0.5F));
            hn::StoreU(hn::DemoteTo(kSampleTag, rounded), kSampleTag, samples);
        }
        if (samples == remainder)
            std::copy_n(remainder, std::min(out.size() - i, kLanes), &out[i]);
    }
}

void FilterRows(OVImageBuffer& dest, const AxisKernel& columns, const AxisKernel& rows, const SourceRowReader& readRow)
{
    const int channels = dest.pixelStep;
    const AxisRange reach = columns.Reach();
    std::vector<float> sourceRow(std::size_t(reach.Size()) * channels + kRowSlack);

    const std::size_t ringStep = std::size_t(dest.Width()) * channels + kRowSlack;
    std::vector<float> ring(ringStep * rows.taps);
    std::vector<const float*> window(rows.taps);

    // The first source row not yet filtered. Skipping the rows before it is right only while the
    // starts never decrease.
    int unread = rows.starts.front();
    for (int i = 0; i < dest.Height(); ++i) {
        for (int tap = 0; tap < rows.taps; ++tap) {
            const int y = rows.starts[i] + tap;
            // Consecutive rows take different slots. With 4 taps, rows 5 to 8 lie in slots 1, 2, 3
            // and 0; the next window needs only row 9, which replaces row 5 in slot 1. Row numbers
            // may be negative, hence the positive remainder.
            float* filtered = &ring[Positive_iMod(y, rows.taps) * ringStep];
            if (y >= unread) {
                readRow(y, reach, sourceRow.data());
                FilterAcross(columns, reach.first, channels, sourceRow.data(), filtered);
                unread = y + 1;
            }
            window[tap] = filtered;
        }
        WithSampleType(dest, [&]<typename T>(T) {
            FilterDown(window, &rows.weights[std::size_t(i) * rows.taps], dest.Row<T>(dest.rect.top + i));
        });
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(ReadRow);
HWY_EXPORT(FilterRows);

SourceRowReader RowReaderFor(const OVImageBuffer& source)
{
    return [&source](int y, AxisRange columns, float* samples) {
        HWY_DYNAMIC_DISPATCH(ReadRow)(source, y, columns, samples);
    };
}

// `columns` needs a start for each destination column and `rows` one for each row, both with
// `taps` weights per start.
void FilterSeparably(OVImageBuffer& dest, const AxisKernel& columns, const AxisKernel& rows,
                     const SourceRowReader& readRow)
{
    HWY_DYNAMIC_DISPATCH(FilterRows)(dest, columns, rows, readRow);
}

#endif
