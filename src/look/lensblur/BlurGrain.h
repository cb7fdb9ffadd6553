#pragma once

#include "look/lensblur/LensBlurSettings.h"
#include "ovlib/system/Progress.h"

/// Gives the blurred areas back the grain that the blur took. It is at full strength where the blur's radius is at
/// least half the grain's size, and absent where the picture is sharp.
void AddBlurGrain(std::span<FloatPlane> colors, const FloatPlane& focusMap, const LensBlurSettings& settings, int seed,
                  float gamma, const AbortTester& abortTester);
