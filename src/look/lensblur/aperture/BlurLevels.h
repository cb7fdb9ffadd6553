#pragma once

#include "look/lensblur/FloatPlane.h"

/// The focus values, in ascending order, at which the picture is blurred; pixels between two take a blend of both.
/// They follow the map's histogram, which has `binsPerPixel` bins for each pixel of the radius and at most 256. The
/// last level is sharp.
///
/// The histogram of a large map is taken by `threads` at once (0 for every core), to the bit as one would take it.
std::vector<float> BuildLevels(const FloatPlane& focusMap, float maxRadius, float binsPerPixel, int threads = 0);
