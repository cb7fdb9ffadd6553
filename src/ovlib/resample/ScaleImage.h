#pragma once

// Resampling. `sourceRect` is stretched onto `destRect`, outer edge to outer edge. Neither has to lie inside its image:
// the destination's bounds say which pixels are produced, the source's which can be read. Both images have one layout;
// alpha is filtered like any other sample, and results are held to 0..255, 0..32768 or 0..1.

#include "ovlib/image/Image.h"

namespace OVImageUtils {

enum Interpolation : int {
    InterpolationNearest = 0, ///< The one mode in which a rectangle with swapped edges mirrors the picture.
    InterpolationTent = 1,
    InterpolationBicubic = 2,
    InterpolationSinc = 3,
    InterpolationSincNarrow = 4,
    InterpolationNearestShift = 5, ///< May read beyond `sourceRect`, and only copies between equal bounds.
    InterpolationNone = 6,         ///< Writes nothing, as any unknown value does.
    InterpolationLanczosAdapt = 7, ///< Three lobes, over more pixels the more the picture shrinks.
};

/// Rectangles of equal size are copied in any mode. An empty source or rectangle writes nothing.
template <typename T>
void ScaleImage(Image<T>& dest, const Image<T>& source, const IntRect& sourceRect, const IntRect& destRect,
                Interpolation mode);

/// `ScaleImage` for two 8-bit or two 16-bit buffers; throws `RenderException` for anything else.
void ScaleImageBuffer(OVImageBuffer& dest, const OVImageBuffer& source, const IntRect& sourceRect,
                      const IntRect& destRect, Interpolation mode);

/// The part of `sourceRect` that is read to produce `outputArea`. Tiles scaled from their own areas join exactly.
IntRect ScaleImageInputAreaDesired(const IntRect& outputArea, const IntRect& sourceRect, const IntRect& destRect,
                                   Interpolation mode);

} // namespace OVImageUtils
