#pragma once

#include "ovlib/image/Image.h"

/// Calls `function(x, y, samples...)`, with a pointer into each image, for every pixel of `region` that lies in all.
template <typename Function, typename... Images>
void ForEachPixel(IntRect region, Function function, Images&... images)
{
    (region.Intersect(images.rect), ...);
    for (int y = region.top; y < region.bottom; ++y) {
        [&](auto*... samples) {
            for (int x = region.left; x < region.right; ++x, ((samples += images.pixelStep), ...))
                function(x, y, samples...);
        }(images.At(region.left, y)...);
    }
}

/// The alpha among a pixel's samples; opaque in an image without alpha.
template <typename T>
T AlphaOf(const Image<T>& image, const T* samples)
{
    return image.organization.hasAlpha ? samples[image.organization.AlphaIndex()] : kFullSample<T>;
}
