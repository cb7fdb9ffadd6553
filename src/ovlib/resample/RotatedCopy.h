#pragma once

#include "ovlib/image/Image.h"

/// A linear map about the point (0, 0), with its inverse; both are 2 x 2, row by row.
struct RotationTransform {
    std::array<double, 4> forward{1, 0, 0, 1};
    std::array<double, 4> inverse{1, 0, 0, 1};

    /// From the x axis towards the y axis, in radians. Only tests call it.
    static RotationTransform FromAngle(double angle);
};

namespace OVImageUtils {

/// The source, turned, in a new image that holds the turned `rect` and 3 more pixels on every side. For 8-bit and
/// 16-bit samples.
template <typename T>
SingleChannelImage<T> CreateRotatedCopy(const RotationTransform& transform, const IntRect& rect,
                                        const SingleChannelImage<T>& source);

} // namespace OVImageUtils
