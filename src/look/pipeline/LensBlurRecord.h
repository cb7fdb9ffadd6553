#pragma once

#include "look/lensblur/LensBlurSettings.h"

/// The aperture, radius, highlights and grain of the lens blur, which its stages share during one render. Read by the
/// focus-map stage for every block; all else that they hand on is in the look's record.
struct LensBlurRecord {
    LensBlurSettings settings;
};
