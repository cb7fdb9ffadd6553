#pragma once

// Resampling through a crop: the cropped and straightened picture of `image`, the whole source at the origin, is
// stretched onto `destRect`. A turned crop is sampled bilinearly and always scaled with the Lanczos filter.

#include "ovlib/geometry/CropAndRotationParameters.h"
#include "ovlib/resample/ScaleImage.h"

namespace OVImageUtils {

/// The part of the image that is read to produce `outputArea`; all zeros for a crop that is empty or off the image.
IntRect ScaleCropAndRotateImageInputAreaDesired(const IntRect& outputArea, const IntRect& destRect, Interpolation mode,
                                                const CropAndRotationParameters& crop, const IntRect& image);

/// Fills `dest` from a source that holds that part; with zeros when there is none.
template <typename T>
void ScaleCropAndRotateImage(Image<T>& dest, const Image<T>& source, const IntRect& destRect, Interpolation mode,
                             const CropAndRotationParameters& crop, const IntRect& image);

} // namespace OVImageUtils
