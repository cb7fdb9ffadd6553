#pragma once

#include "look/overlay/TexturePlacement.h"

namespace TextureLayer {

/// Blends the layer's loaded texture into `tile`, a float part of the picture `imageRect`, at `opacity` times the
/// layer's own. Nothing is clamped, and the tile keeps its alpha. An unknown blend mode, or a texture that is not grey
/// or RGB of 8 or 16 bits, changes nothing. Several threads may composite one layer at once.
void Composite(const SingleLayer& layer, const IntRect& imageRect, OVImageBuffer& tile, float opacity,
               const TextureProtection& protection);

} // namespace TextureLayer
