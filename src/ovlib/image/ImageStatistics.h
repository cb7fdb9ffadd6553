#pragma once

#include "ovlib/image/ForEachPixel.h"

namespace OVImageUtils {

/// The mean alpha, and the mean colour weighted by alpha; all 0 for an empty area.
Pixel<std::uint8_t> GetAverageColor(const Image<std::uint8_t>& image, const IntRect& rect);

/// The same over `area` of a plane that is covered with copies of `tile`.
Pixel<std::uint8_t> GetAverageColorTile(const Image<std::uint8_t>& image, const IntRect& tile, const IntRect& area);

/// The bounding box of the pixels whose samples pass `test`; all zeros when none does.
template <typename T, typename Test>
IntRect AreaWhere(const Image<T>& image, Test test)
{
    IntRect box(image.rect.LowerRight(), image.rect.UpperLeft());
    const auto include = [&](int x, int y, const T* samples) {
        if (test(samples))
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
    };
    ForEachPixel(image.rect, include, image);
    return box.Intersection(image.rect);
}

inline IntRect OpaqueArea(const Image<std::uint8_t>& image)
{
    return AreaWhere(image, [&](const std::uint8_t* samples) { return AlphaOf(image, samples) != 0; });
}

template <typename T>
IntRect NonzeroArea(const SingleChannelImage<T>& image)
{
    return AreaWhere<T>(image, [](const T* sample) { return *sample > 0; });
}

} // namespace OVImageUtils
