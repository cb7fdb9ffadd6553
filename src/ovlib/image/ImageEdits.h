#pragma once

// Small changes to a whole image.

#include "ovlib/image/ForEachPixel.h"

namespace OVImageUtils {

/// A new gray image of the mean of the colour channels, with the same alpha.
Image<std::uint8_t> QuickRGBToGray(const Image<std::uint8_t>& image);

/// Multiplies the colour samples.
void Brighten(Image<std::uint8_t>& image, double factor);

/// Paints a gaudy pattern into the colour of fully transparent pixels, so that they show wherever alpha is ignored.
void CheckerboardInTransparentAreas(OVImageBuffer& image);

/// Moves the pixels within the image; those that nothing moves onto keep their values.
void ShiftImageData(OVImageBuffer& image, Vector2<int> shift);

} // namespace OVImageUtils
