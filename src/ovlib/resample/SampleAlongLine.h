#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/resample/AxisKernel.h"

/// Writes, as unscaled floats, the bilinear samples of a source that is not empty at `origin + i * step`, for each i of
/// `range`, in single precision. Beyond the outermost pixel centres the values go on in a straight line from the two
/// outermost pixels; along an axis of one pixel they repeat.
void SampleAlongLine(const OVImageBuffer& source, Vector2<float> origin, Vector2<float> step, AxisRange range,
                     float* samples);
