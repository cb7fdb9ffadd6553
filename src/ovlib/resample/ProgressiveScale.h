#pragma once

#include "ovlib/image/Image.h"

namespace OVImageUtils {

/// Scales the whole source onto the whole destination, corner pixel to corner pixel: bilinearly where it grows, by a
/// Gaussian average where it shrinks. Progress runs over `from`..`to`; the tester and the sink may be null.
///
/// Being aborted leaves the destination partly written. Images of different layouts, or an empty source, are a failure.
template <typename T>
OVResult ScaleImage(const Image<T>& source, Image<T>& dest, const AbortTester* abort, ProgressUpdateSink* sink,
                    double from, double to);

} // namespace OVImageUtils
