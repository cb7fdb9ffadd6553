#pragma once

#include "look/lensblur/convolution/KernelBank.h"
#include "ovlib/system/Progress.h"

#include <functional>

/// Gives the picture in linear light over any rectangle, also one that reaches beyond its edges.
using PlaneLoader = std::function<FloatPlanes(const IntRect& rect)>;

/// Fills `outputs`, a tile inside the focus map, with the picture blurred by the kernels that the focus and the
/// direction of each pixel call for. The result does not depend on how the picture is cut into tiles.
void ConvolveLevelsBySector(const PlaneLoader& load, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, const AbortTester& abortTester);
