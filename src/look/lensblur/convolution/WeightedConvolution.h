#pragma once

// A selection's sharp area ends in a hard edge, across which no colour may bleed. So every pixel counts in the blur
// only by its weight: 1 up to a focus of 0.9, falling to 0 where it is sharp.

#include "look/lensblur/convolution/KernelBank.h"
#include "ovlib/system/Progress.h"

/// As `ConvolveLevelsBySector`, but a mean of the pixels by their weights, which are written into `weights`, a plane
/// over the sources' rectangle. The sources are multiplied by them.
void ConvolveWeighted(FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank, const FloatPlane& focusMap,
                      FloatPlane& weights, ProgressUpdateSink& progress, const AbortTester& abortTester);

/// Takes the outputs back towards the sources by what their pixels lack of the full weight: out = source + weight x
/// (out - source), over the first output's rectangle.
void CompositeOverSource(const FloatPlanes& sources, FloatPlanes& outputs, const FloatPlane& weights);

/// Writes into `out` a band of the focus: 0 below `low - ramp` and above `high + ramp`, 1 from `low` to `high`, and
/// S-curves between. Outside the map it is 0.
void FocusBandWeight(const FloatPlane& focusMap, FloatPlane& out, float low, float high, float ramp);

/// Fills the plane outside `rect` with mirror images of what lies inside, the edge pixel repeated. A margin wider than
/// the inside keeps what it held beyond the mirrored part.
void MirrorOutside(FloatPlane& plane, const IntRect& rect);

/// Over the rectangle of `out`: `numerator / weight` where the weight exceeds 1e-7, else 0. `out` may be `numerator`.
void DivideByWeight(const FloatPlane& numerator, const FloatPlane& weight, FloatPlane& out);
