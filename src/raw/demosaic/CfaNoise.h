#pragma once

#include "raw/demosaic/MosaicTile.h"

/// How far the samples of one colour stray from the means of their neighbourhoods.
struct CfaNoise {
    float deviation = 0; ///< Root mean square.
    int quantile = 1;    ///< The first whole deviation that only the given fraction of the sites reaches.
};

/// Measures one colour of a Bayer tile in square windows that reach `radius` pixels, rounded down to an even number.
/// A tile too small for any window gives the defaults.
CfaNoise MeasureCfaNeighbourhood(const MosaicTile& tile, int colour, int radius, float fraction);
