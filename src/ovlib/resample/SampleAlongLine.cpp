/*
 * Samples a picture bilinearly at evenly spaced points and writes all channels as floats, in the
 * scale of the source samples. Highway compiles the middle part once per instruction set, and
 * SampleAlongLine picks the variant for the running processor. SampleLine selects the sample type,
 * then SampleTyped handles each point with one vector or channel by channel. Points beyond the
 * edge are extrapolated, and results are not clamped.
 */
#include "ovlib/resample/SampleAlongLine.h"

#include "ovlib/image/Image.h"

#undef HWY_TARGET_INCLUDE
// Highway includes this very file again for each target, so the path must follow the file if it
// moves.
#define HWY_TARGET_INCLUDE "ovlib/resample/SampleAlongLine.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr hn::CappedTag<float, 4> kPixelTag;
constexpr int kLanes = hn::MaxLanes(kPixelTag);

// Reads a full vector's worth of samples, whatever the channel count, so the caller must make sure
// that many exist. Integers are widened to 32 bits before they become floats.
template <typename T>
HWY_INLINE auto LoadPixel(const T* samples)
{
    const auto raw = hn::LoadU(hn::Rebind<T, decltype(kPixelTag)>(), samples);
    if constexpr (std::is_floating_point_v<T>)
        return raw;
    else
        return hn::ConvertTo(kPixelTag, hn::PromoteTo(hn::RebindToSigned<decltype(kPixelTag)>(), raw));
}

/// For single values and for vectors alike: each corner weighed by the distances to the far sides of the cell, the
/// four added in this order.
template <typename V>
HWY_INLINE V Bilinear(V upperLeft, V upperRight, V lowerLeft, V lowerRight, V fromLeft, V toRight, V fromTop,
                      V toBottom)
{
    return upperLeft * toRight * toBottom + upperRight * fromLeft * toBottom + lowerLeft * toRight * fromTop +
           lowerRight * fromLeft * fromTop;
}

template <typename T>
void SampleTyped(const OVImageBuffer& source, Vector2<float> origin, Vector2<float> step, AxisRange range, float* out)
{
    const IntRect rect = source.rect;
    const int channels = source.pixelStep;
    const std::ptrdiff_t rowStep = source.rowStep;
    // With a single column or row the far neighbour is the pixel itself, which keeps reads inside
    // the image.
    const std::ptrdiff_t right = rect.Width() > 1 ? channels : 0;
    const std::ptrdiff_t below = rect.Height() > 1 ? rowStep : 0;
    // The cell's upper-left pixel stays inside, so that beyond the edge the weights reach past 0..1.
    const int lastColumn = rect.left + std::max(rect.Width() - 2, 0);
    const int lastRow = rect.top + std::max(rect.Height() - 2, 0);

    // A vector holds one pixel and spills into the next, so it is used where there is a next, to read and to write.
    const bool fitsVector = channels <= kLanes && 2 * channels >= kLanes;

    for (int i = range.first; i < range.end; ++i, out += channels) {
        // Computed from the index instead of by repeated addition, so rounding errors do not pile
        // up along the line. `out` starts with the sample of `range.first`.
        const Vector2<float> position = origin + float(i) * step;
        const int column = std::clamp(int(std::floor(position.x)), rect.left, lastColumn);
        const int row = std::clamp(int(std::floor(position.y)), rect.top, lastRow);
        // With columns 0 to 3 and x = 4, the cell starts at column 2 and the weights are 2 and -1,
        // which continues the slope of the last two pixels.
        const float fromLeft = position.x - float(column);
        const float toRight = float(column + 1) - position.x;
        const float fromTop = position.y - float(row);
        const float toBottom = float(row + 1) - position.y;
        const T* p = source.At<T>(column, row);

        // With 3 channels and 4 lanes, the right-hand load takes one sample of column + 2, and the
        // store writes one float of the next output pixel, which the next round overwrites. The
        // last pixel of the range has no such room.
        if (fitsVector && column < lastColumn && i + 1 < range.end) {
            hn::StoreU(Bilinear(LoadPixel(p), LoadPixel(p + right), LoadPixel(p + below), LoadPixel(p + below + right),
                                hn::Set(kPixelTag, fromLeft), hn::Set(kPixelTag, toRight), hn::Set(kPixelTag, fromTop),
                                hn::Set(kPixelTag, toBottom)),
                       kPixelTag, out);
        } else {
            for (int c = 0; c < channels; ++c, ++p) {
                out[c] =
                    Bilinear<float>(p[0], p[right], p[below], p[below + right], fromLeft, toRight, fromTop, toBottom);
            }
        }
    }
}

void SampleLine(const OVImageBuffer& source, Vector2<float> origin, Vector2<float> step, AxisRange range, float* out)
{
    WithSampleType(source, [&]<typename T>(T) { SampleTyped<T>(source, origin, step, range, out); });
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

// Builds the table of per-target variants, so it belongs in the part that is compiled once.
HWY_EXPORT(SampleLine);

void SampleAlongLine(const OVImageBuffer& source, Vector2<float> origin, Vector2<float> step, AxisRange range,
                     float* samples)
{
    HWY_DYNAMIC_DISPATCH(SampleLine)(source, origin, step, range, samples);
}

#endif
