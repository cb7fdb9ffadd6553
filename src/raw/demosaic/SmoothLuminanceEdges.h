#pragma once

#include "raw/demosaic/MosaicTile.h"

/// Blends the pixels at luminance edges with their 3x3 blur, the more the stronger the edge. Gradients of at most 255
/// and the outer two pixels are left alone.
void SmoothLuminanceEdges(const MosaicTile& tile);
