#pragma once

#include "look/lensblur/LensBlurSettings.h"
#include "ovlib/system/Progress.h"

/// Gives the blurred areas back the grain that the blur took. It is at full strength where the blur's radius is at
/// least half the grain's size, and absent where the picture is sharp.
void AddBlurGrain(std::span<FloatPlane> colors, const FloatPlane& focusMap, const LensBlurSettings& settings, int seed,
                  float gamma, const AbortTester& abortTester);

/// The grain that `AddBlurGrain` adds over `area`, in gamma-encoded values, for several pictures to take.
FloatPlane MakeBlurGrain(const IntRect& area, const FloatPlane& focusMap, const LensBlurSettings& settings, int seed,
                         const AbortTester& abortTester);

/// Adds `grain` to the colours over its rectangle, in values encoded by `gamma`. Progress follows the rows.
void ApplyBlurGrain(std::span<FloatPlane> colors, const FloatPlane& grain, float gamma, ProgressUpdateSink& progress,
                    const AbortTester& abortTester);
