#pragma once

// The layered blur without sectors, for kernels that the zoom does not stretch: every plane is transformed once over
// its own rectangle, and every level's kernel once.

#include "look/lensblur/convolution/KernelBank.h"
#include "ovlib/system/Progress.h"

/// Fills each output with its source blurred level by level, each pixel blended from the two levels about its focus.
/// The sources are dense planes of one rectangle, over which the convolution wraps around; each output lies inside it.
void ConvolveLevels(const FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank,
                    const FloatPlane& focusMap, ProgressUpdateSink& progress, const AbortTester& abortTester);

/// Blends one level's `result` into `out`, over the part of `out` inside the map: by nothing up to the focus
/// `previousLevel`, fully from `level` on, in proportion between.
void BlendLevel(const FloatPlane& result, const FloatPlane& focusMap, FloatPlane& out, float previousLevel,
                float level);
