/*
 * Builds channel copies, fills and sample conversions on ForEachPixel, which does the clipping.
 * Copies between whole pixels go through ConvertRegion, which pairs samples by position and
 * differs between callers only in the conversion passed in. The opacity and colour functions
 * instead look up their channels in each image's organization, so they can work across different
 * channel orders.
 */
#pragma once

// Copies, fills and arithmetic on single channels. All work on the part of the region that lies in every image; a
// channel that an image lacks is never written.

#include "ovlib/image/ForEachPixel.h"

namespace OVImageUtils {

template <typename T>
void CopyArbitraryChannel(const Image<T>& source, int sourceChannel, Image<T>& target, int targetChannel)
{
    // An index outside either pixel turns the call into a no-op, so callers may pass one that does
    // not exist.
    if (sourceChannel >= 0 && sourceChannel < source.pixelStep && targetChannel >= 0 &&
        targetChannel < target.pixelStep)
        ForEachPixel(
            target.rect, [&](int, int, const T* in, T* out) { out[targetChannel] = in[sourceChannel]; }, source,
            target);
}

template <typename T>
void FillOpacity(Image<T>& image, T value, const IntRect& region)
{
    // Without alpha nothing is written, which lets callers skip this test themselves.
    if (image.organization.hasAlpha)
        ForEachPixel(
            region, [&](int, int, T* out) { out[image.organization.AlphaIndex()] = value; }, image);
}

template <typename T>
void FillOpacity(Image<T>& image, T value)
{
    FillOpacity(image, value, image.rect);
}

template <typename T>
void CopyImage1ToOpacity(const SingleChannelImage<T>& mask, Image<T>& target)
{
    // The mask's only channel, index 0, becomes the target's alpha; colours stay as they are.
    if (target.organization.hasAlpha)
        CopyArbitraryChannel<T>(mask, 0, target, target.organization.AlphaIndex());
}

/// A source without alpha is opaque.
template <typename T>
void CopyOpacityChannel(const Image<T>& source, Image<T>& target)
{
    // The fill is limited to the source's rectangle, so target pixels beyond it keep their alpha,
    // just as in the copying branch.
    if (!source.organization.hasAlpha)
        FillOpacity(target, kFullSample<T>, source.rect);
    else if (target.organization.hasAlpha)
        CopyArbitraryChannel(source, source.organization.AlphaIndex(), target, target.organization.AlphaIndex());
}

/// Copies every sample through `convert`.
template <typename From, typename To, typename Convert>
void ConvertRegion(const Image<From>& source, Image<To>& target, const IntRect& region, Convert convert)
{
    // With unequal steps only the leading samples are paired: from 3 to 4 channels, samples 0 to 2
    // are converted and sample 3 stays. The organization is not consulted, so a different channel
    // order is not corrected.
    if (source.pixelStep != target.pixelStep) {
        const int channels = std::min(source.pixelStep, target.pixelStep);
        return ForEachPixel(
            region, [&](int, int, const From* in, To* out) { std::transform(in, in + channels, out, convert); }, source,
            target);
    }
    // Equal steps let a whole row be converted as one run of samples. This path does not use
    // ForEachPixel, so it must clip to both images itself.
    const IntRect area = region.Intersection(source.rect).Intersection(target.rect);
    for (int y = area.top; y < area.bottom; ++y)
        std::ranges::transform(source.Row(y, area.left, area.right), target.At(area.left, y), convert);
}

template <typename T>
void CopyRegion(const Image<T>& source, Image<T>& target, const IntRect& region)
{
    ConvertRegion(source, target, region, [](T value) { return value; });
}

template <typename T>
void CopyRegionToByte(const Image<T>& source, Image<std::uint8_t>& target, const IntRect& region)
{
    ConvertRegion(source, target, region, [](T value) { return SampleToByte(value); });
}

template <typename T>
void CopyFromByteImage(const Image<std::uint8_t>& source, Image<T>& target, const IntRect& region)
{
    ConvertRegion(source, target, region, [](std::uint8_t value) { return SampleFromByte<T>(value); });
}

template <typename T>
void CopyRegionToByte(const Image<T>& source, Image<std::uint8_t>& target)
{
    // Passing the target's rectangle is enough, because ConvertRegion also clips to the source.
    CopyRegionToByte(source, target, target.rect);
}

template <typename T>
void CopyFromByteImage(const Image<std::uint8_t>& source, Image<T>& target)
{
    CopyFromByteImage(source, target, target.rect);
}

/// Leaves alpha alone.
template <typename T>
void FillColors(Image<T>& image, const Pixel<T>& color, const IntRect& region)
{
    // Colours are matched by their offset from the first colour channel, so the pixel and the
    // image may place alpha differently. The smaller count decides: a one-colour pixel changes
    // just the first colour channel of a three-colour image.
    const int first = image.organization.FirstColorIndex();
    const int count = std::min(image.organization.colorChannels, color.organization.colorChannels);
    const T* samples = color.Values() + color.organization.FirstColorIndex();
    ForEachPixel(
        region, [&](int, int, T* out) { std::copy_n(samples, count, out + first); }, image);
}

template <typename T>
void FillColors(Image<T>& image, const Pixel<T>& color)
{
    FillColors(image, color, image.rect);
}

/// Neither clamps.
template <std::floating_point T>
void ImageScalarMultiply(SingleChannelImage<T>& image, double factor)
{
    // The product is formed in double and narrowed once on storing.
    ForEachPixel(
        image.rect, [=](int, int, T* value) { *value = static_cast<T>(*value * factor); }, image);
}

template <std::floating_point T>
void ImageScalarAdd(SingleChannelImage<T>& image, double addend)
{
    ForEachPixel(
        image.rect, [=](int, int, T* value) { *value = static_cast<T>(*value + addend); }, image);
}

/// Mixes the colours of two images of one layout: `a` at t = 0, `b` at t = 1. Leaves alpha alone.
template <std::integral T>
void LerpColors(double t, const Image<T>& a, const Image<T>& b, Image<T>& out)
{
    const int first = a.organization.FirstColorIndex();
    // The channel range comes from `a` and is cut to the smaller pixels of the other two, so no
    // access runs past a pixel.
    const int last = std::min({first + a.organization.colorChannels, b.pixelStep, out.pixelStep});
    const auto mix = [&](int, int, const T* from, const T* to, T* mixed) {
        // Truncation drops the fraction of the change, so results lean towards `a`: from 10 to 13
        // at t = 0.5 adds 1 and gives 11, while from 13 to 10 gives 12. For 8- and 16-bit samples
        // the difference is an int and may be negative.
        for (int k = first; k < last; ++k)
            mixed[k] = RoundToSample<T>(from[k] + std::trunc((to[k] - from[k]) * t));
    };
    ForEachPixel(a.rect, mix, a, b, out);
}

} // namespace OVImageUtils
