#pragma once

// Masking and compositing, with straight alpha. Each changes only its last image, in the part of `rect` that lies in
// every image. A missing alpha reads as opaque and is never written.

#include "ovlib/image/ForEachPixel.h"

/// `value` times `weight`, where a full sample weighs 1; integers are cut towards zero.
template <typename T, typename Value>
constexpr Value Weighted(Value value, T weight)
{
    if constexpr (std::is_floating_point_v<T>)
        return value * weight;
    else
        return static_cast<Value>(std::int64_t{value} * weight / kFullSample<T>);
}

/// `from` at weight 0, `to` at full weight.
template <typename T>
constexpr T BlendSamples(T from, T to, T weight)
{
    return static_cast<T>(from + Weighted(to - from, weight));
}

template <typename T>
void Pixel<T>::CompositeFramebuffer(const Pixel& top, const Pixel& bottom)
{
    const T above = top.Alpha();
    const std::int64_t below = Weighted(kFullSample<T> - std::min(above, kFullSample<T>), bottom.Alpha());
    const std::int64_t alpha = above + below;
    for (int k = 0; k < organization.colorChannels && alpha != 0; ++k) {
        Color(k) = bottom.organization.hasAlpha
                       ? static_cast<T>((std::int64_t{top.Color(k)} * above + bottom.Color(k) * below) / alpha)
                       : BlendSamples(bottom.Color(k), top.Color(k), above);
    }
    if (bottom.organization.hasAlpha)
        SetAlpha(static_cast<T>(alpha));
}

namespace OVImageUtils {

/// Takes `result` back towards `source` where the mask is less than full. Beyond the mask its outside value counts.
/// The sink, if any, hears of every row.
template <typename T>
void MaskSafe(const IntRect& rect, const Image<T>& source, const SingleChannelImage<T>& mask, Image<T>& result,
              ProgressUpdateSink* sink = nullptr, double from = 0, double to = 1)
{
    const IntRect area = rect.Intersection(source.rect).Intersection(result.rect);
    const int channels = std::min(source.pixelStep, result.pixelStep);
    ProgressRange progress(sink, from, to);
    const auto blend = [&](int x, int y, const T* before, T* after) {
        for (int k = 0; k < channels; ++k)
            after[k] = BlendSamples(before[k], after[k], mask.ValueAt(x, y));
        if (x + 1 == area.right)
            progress.SetProgress(double(y + 1 - area.top) / area.Height());
    };
    ForEachPixel(area, blend, source, result);
}

/// The same, leaving alone what lies beyond the mask.
template <typename T>
void Mask(const IntRect& rect, const Image<T>& source, const SingleChannelImage<T>& mask, Image<T>& result)
{
    MaskSafe(rect.Intersection(mask.rect), source, mask, result);
}

/// For 8-bit and 16-bit buffers of one depth; does nothing to others.
inline void Mask(const IntRect& rect, const OVImageBuffer& source, const OVImageBuffer& mask, OVImageBuffer& result)
{
    const int depth = source.bytesPerChannel;
    if (depth > 2 || mask.bytesPerChannel != depth || result.bytesPerChannel != depth)
        return;
    WithSampleType(source, [&]<typename T>(T) {
        Image<T> typedResult(result);
        Mask<T>(rect, Image<T>(source), SingleChannelImage<T>(mask), typedResult);
    });
}

/// Multiplies the result's alpha by the selection's.
template <typename T>
void MaskWithAutoselect(const IntRect& rect, const Image<T>& selection, Image<T>& result)
{
    const int alpha = result.organization.AlphaIndex();
    if (result.organization.hasAlpha)
        ForEachPixel(
            rect, [&](int, int, const T* in, T* out) { out[alpha] = Weighted(out[alpha], AlphaOf(selection, in)); },
            selection, result);
}

/// Sets the result's alpha to the source's times the mask.
template <typename T>
void MaskOpacitySafe(const IntRect& rect, const Image<T>& source, const SingleChannelImage<T>& mask, Image<T>& result)
{
    const int alpha = result.organization.AlphaIndex();
    if (result.organization.hasAlpha)
        ForEachPixel(
            rect,
            [&](int x, int y, const T* in, T* out) { out[alpha] = Weighted(AlphaOf(source, in), mask.ValueAt(x, y)); },
            source, result);
}

/// Lays `top` over `bottom`. All three have the same number of colour channels, or nothing happens.
template <std::integral T>
void CompositeFramebuffer(const IntRect& rect, const Image<T>& top, const Image<T>& bottom, Image<T>& out)
{
    const int colors = out.organization.colorChannels;
    if (top.organization.colorChannels != colors || bottom.organization.colorChannels != colors ||
        colors >= Pixel<T>::kMaxChannels)
        return;

    Pixel<T> above(top.organization), below(bottom.organization), result(out.organization);
    const auto composite = [&](int, int, const T* topSamples, const T* bottomSamples, T* outSamples) {
        std::copy_n(topSamples, top.pixelStep, above.Values());
        std::copy_n(bottomSamples, bottom.pixelStep, below.Values());
        std::copy_n(outSamples, out.pixelStep, result.Values());
        result.CompositeFramebuffer(above, below);
        std::copy_n(result.Values(), out.pixelStep, outSamples);
    };
    ForEachPixel(rect, composite, top, bottom, out);
}

} // namespace OVImageUtils
