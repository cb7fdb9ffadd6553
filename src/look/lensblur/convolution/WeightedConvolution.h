#pragma once

// A selection's sharp area ends in a hard edge, across which no colour may bleed. So every pixel counts in the blur
// only by its weight: 1 up to a focus of 0.9, falling to 0 where it is sharp.

#include "look/lensblur/convolution/LayeredConvolution.h"

/// As `ConvolveLevelsBySector`, but a mean of the pixels by their weights.
void ConvolveWeighted(const PlaneLoader& load, FloatPlanes& outputs, const KernelBank& bank, const FloatPlane& focusMap,
                      const AbortTester& abortTester, ReducedPictures* reduced = nullptr);

/// Takes the outputs back towards the sources by what their pixels lack of the full weight.
void CompositeOverSource(const FloatPlanes& sources, FloatPlanes& outputs, const FloatPlane& focusMap);
