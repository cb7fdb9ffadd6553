#pragma once

#include "look/lensblur/FocusMap.h"
#include "look/lensblur/LensBlurSettings.h"

/// What the lens blur's stages hand on to each other during one render.
struct LensBlurRecord {
    // From the focus-map stage.
    LensBlurSettings settings;
    FloatPlane depthMap;                            ///< Let go once the last block is finished.
    std::vector<FocusCentroidSums> centroidSamples; ///< One for each strip; summed only for a zoom with a selection.

    /// From the blur stage, for every block: views of the planes that the main stage starts from.
    FloatPlanes planes;
};
