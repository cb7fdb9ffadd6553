#include "ovlib/resample/SampleAlongLine.h"

#include "ovlib/image/Image.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ovlib/resample/SampleAlongLine.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr hn::CappedTag<float, 4> kPixelTag;
constexpr int kLanes = hn::MaxLanes(kPixelTag);

template <typename T>
HWY_INLINE auto LoadPixel(const T* samples)
{
    const auto raw = hn::LoadU(hn::Rebind<T, decltype(kPixelTag)>(), samples);
    if constexpr (std::is_floating_point_v<T>)
        return raw;
    else
        return hn::ConvertTo(kPixelTag, hn::PromoteTo(hn::RebindToSigned<decltype(kPixelTag)>(), raw));
}

/// For single values and for vectors alike.
template <typename V>
HWY_INLINE V Bilinear(V upperLeft, V upperRight, V lowerLeft, V lowerRight, V across, V down)
{
    const V upper = upperLeft + across * (upperRight - upperLeft);
    const V lower = lowerLeft + across * (lowerRight - lowerLeft);
    return upper + down * (lower - upper);
}

template <typename T>
void SampleTyped(const OVImageBuffer& source, Vector2<double> origin, Vector2<double> step, AxisRange range, float* out)
{
    const IntRect rect = source.rect;
    const int channels = source.pixelStep;
    const std::ptrdiff_t rowStep = source.rowStep;
    const std::ptrdiff_t right = rect.Width() > 1 ? channels : 0;
    const std::ptrdiff_t below = rect.Height() > 1 ? rowStep : 0;
    const Vector2<double> lastBase(std::max(rect.Width() - 2, 0), std::max(rect.Height() - 2, 0));
    const T* const firstPixel = source.At<T>(rect.left, rect.top);

    // A vector holds one pixel and spills into the next, so it is used where there is a next, to read and to write.
    const bool fitsVector = channels <= kLanes && 2 * channels >= kLanes;

    for (int i = range.first; i < range.end; ++i, out += channels) {
        const Vector2<double> position = origin + step * i - Vector2<double>(rect.UpperLeft());
        const int column = int(std::min(std::max(0.0, position.x), lastBase.x));
        const int row = int(std::min(std::max(0.0, position.y), lastBase.y));
        const auto across = float(position.x - column);
        const auto down = float(position.y - row);
        const T* p = firstPixel + row * rowStep + column * channels;

        if (fitsVector && column < lastBase.x && i + 1 < range.end) {
            hn::StoreU(Bilinear(LoadPixel(p), LoadPixel(p + right), LoadPixel(p + below), LoadPixel(p + below + right),
                                hn::Set(kPixelTag, across), hn::Set(kPixelTag, down)),
                       kPixelTag, out);
        } else {
            for (int c = 0; c < channels; ++c, ++p)
                out[c] = Bilinear<float>(p[0], p[right], p[below], p[below + right], across, down);
        }
    }
}

void SampleLine(const OVImageBuffer& source, Vector2<double> origin, Vector2<double> step, AxisRange range, float* out)
{
    WithSampleType(source, [&]<typename T>(T) { SampleTyped<T>(source, origin, step, range, out); });
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(SampleLine);

void SampleAlongLine(const OVImageBuffer& source, Vector2<double> origin, Vector2<double> step, AxisRange range,
                     float* samples)
{
    HWY_DYNAMIC_DISPATCH(SampleLine)(source, origin, step, range, samples);
}

#endif
