#pragma once

#include "look/lensblur/FloatPlane.h"
#include "ovlib/system/Progress.h"

/// Hides the seam between the selected and the blurred area: along the edge of `mask`, which has the planes'
/// rectangle, it mixes in a Gaussian blur of `sigma` pixels, made on gamma-encoded values. Progress goes up by one
/// step for the band and for each of three passes over every plane, and ends at 1.
void SoftenSelectionEdge(FloatPlanes& planes, const FloatPlane& mask, float sigma, float gamma,
                         ProgressUpdateSink& progress, const AbortTester& abortTester);
