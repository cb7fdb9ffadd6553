#pragma once

#include "look/lensblur/convolution/PartConvolution.h"
#include "ovlib/system/Progress.h"

/// Fills `outputs` with the picture in `sources` blurred by the kernels that the focus and the direction of each pixel
/// call for. A pixel takes from the two levels that bracket its focus and, with zoom, from the two sectors that bracket
/// its direction from the bank's centre; its weights add up to 1, and every sum is held to 0..1.
///
/// The sources, one plane for each output, share a rectangle that reaches the bank's kernels beyond the first output,
/// whose rectangle is the one computed; what lies outside the focus map stays 0.
void ConvolveLevelsBySector(const FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, ProgressUpdateSink& progress, const AbortTester& abortTester);

/// The same over the part that `part` describes, whose focus map and kernels it takes. Where each channel of the
/// picture has a task of its own, the sources and outputs are those of one channel.
void ConvolveLevelsBySector(const FloatPlanes& sources, FloatPlanes& outputs, PartConvolution& part,
                            ProgressUpdateSink& progress, const AbortTester& abortTester);
