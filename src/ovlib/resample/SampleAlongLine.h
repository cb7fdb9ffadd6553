#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/resample/AxisKernel.h"

/// Writes, as unscaled floats, the bilinear samples of a source that is not empty at `origin + step * i`, for each i of
/// `range`. Beyond the outermost pixels the values go on in a straight line; along an axis of one pixel they repeat.
void SampleAlongLine(const OVImageBuffer& source, Vector2<double> origin, Vector2<double> step, AxisRange range,
                     float* samples);
