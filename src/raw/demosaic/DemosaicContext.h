#pragma once

#include "raw/demosaic/RawLab.h"

#include <algorithm>
#include <span>

/// The settings that the demosaic methods read.
struct DemosaicContext {
    /// The CIE L* companding of every 16-bit value, t^(1/3) above 0.008856 and 7.787 t + 16/116 below, for t the
    /// value over 65535. Shared by every develop: it never changes.
    std::span<const float> lightness = LightnessTable();

    /// Gradients below this count as noise: their directions always take part.
    int gradientFloor = 0;

    /// On: directions are averaged by vote. Off: luminance edges are softened afterwards instead.
    bool smoothing = true;

    static DemosaicContext ForNoiseThreshold(int threshold, bool smoothing)
    {
        return {.gradientFloor = 3 * std::max(threshold, 0), .smoothing = smoothing};
    }
};
