#pragma once

#include "look/overlay/TexturePlacement.h"
#include "ovlib/system/Progress.h"

namespace TextureLayer {

/// Blends the layer's loaded texture into `tile`, a float part of the picture `imageRect`, at `opacity` times the
/// layer's own, and kept off the point (`centreX`, `centreY`), in shares of the picture's sides, by `protect`, 0..1.
/// Nothing is clamped, and the tile keeps its alpha. An unknown blend mode, or a texture that is not grey or RGB of 8
/// or 16 bits, changes nothing. Several threads may composite one layer at once.
///
/// Reports 0 once it knows the blend mode, then 0.3 when the protection is worked out over the whole tile, 0.6 when the
/// texture's colours are, and 1 when the tile is blended. The tile is a patch of a few rows: the texture is placed over
/// all of it before the blend.
void Composite(const SingleLayer& layer, const IntRect& imageRect, OVImageBuffer& tile, ProgressUpdateSink& progress,
               float opacity, float protect, float centreX, float centreY);

} // namespace TextureLayer
