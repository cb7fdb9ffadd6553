#pragma once

#include "look/lensblur/convolution/KernelBank.h"

/// A piece of the picture that is convolved in one go.
struct BlurTile {
    IntRect rect;
    double cost = 0;  ///< An estimate of the work, in arbitrary units.
    double bytes = 0; ///< An estimate of the memory that convolving it holds at once.
};

/// Cuts `area`, which lies inside the focus map, into the tiles that are cheapest to convolve, the most costly first.
///
/// A tile costs one transform, padded by the kernel's reach, for every level that occurs in it. So tiles are large
/// where the focus is even, and shrink to about the kernel's size where it changes.
std::vector<BlurTile> PlanBlurTiles(const IntRect& area, const FloatPlane& focusMap, const KernelBank& bank);
