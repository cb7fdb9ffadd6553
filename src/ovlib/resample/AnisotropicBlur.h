#pragma once

#include "ovlib/image/Image.h"

namespace OVImageUtils {

/// Smooths along edges, in place: a pixel whose gradient reaches `threshold` (1 is the steepest there can be) is
/// averaged with its two neighbours on the edge. The outermost pixels stay as they are. For 8-bit and 16-bit samples.
///
/// Throws `RenderAbortException` between rows when aborted.
template <typename T>
void AnisotropicBlur(SingleChannelImage<T>& image, double threshold, const AbortTester& abort, ProgressRange progress);

} // namespace OVImageUtils
