#pragma once

#include <algorithm>

/// The settings that the gradient-based demosaic methods read.
struct DemosaicContext {
    /// Gradients below this count as noise: their directions always take part.
    int gradientFloor = 0;

    /// On: directions are averaged by vote. Off: luminance edges are softened afterwards instead.
    bool smoothing = true;

    static DemosaicContext ForNoiseThreshold(int threshold, bool smoothing)
    {
        return {3 * std::max(threshold, 0), smoothing};
    }
};
