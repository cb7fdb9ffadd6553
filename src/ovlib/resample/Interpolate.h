#pragma once

// Bilinear sampling. The sample of pixel (x, y) sits at the point (x, y); integer results are truncated.

#include "ovlib/image/Image.h"

namespace OVInterpolate {

/// Treats all channels alike. Positions beyond the image, which is not empty, take its edge. `out` is a pixel of the
/// source's layout.
template <typename T>
void InterpolatePremultiplied(const Image<T>& source, const Vector2<double>& position, T* out);

/// Weighs colour by straight alpha, with transparency all around the image; where the result is fully transparent,
/// `out` keeps its colour. Without alpha, as `InterpolatePremultiplied`.
template <typename T>
void Interpolate(const Image<T>& source, const Vector2<double>& position, T* out);

/// Neighbours beyond the image have its `outsideValue`.
template <typename T>
T Interpolate(const SingleChannelImage<T>& image, const Vector2<double>& position);

} // namespace OVInterpolate
