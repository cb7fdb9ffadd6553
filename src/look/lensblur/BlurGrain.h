#pragma once

#include "look/lensblur/LensBlurSettings.h"
#include "ovlib/system/Progress.h"

/// The grain that gives the blurred areas of `area` back what the blur took, in gamma-encoded values, for several
/// pictures to take. It is at full strength where the blur's radius is at least half the grain's size, and absent
/// where the picture is sharp.
FloatPlane MakeBlurGrain(const IntRect& area, const FloatPlane& focusMap, const LensBlurSettings& settings, int seed,
                         const AbortTester& abortTester);

/// Adds `grain` to the colours over its rectangle, in values encoded by `gamma`. Progress follows the rows.
void ApplyBlurGrain(std::span<FloatPlane> colors, const FloatPlane& grain, float gamma, ProgressUpdateSink& progress,
                    const AbortTester& abortTester);
