#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "raw/demosaic/CfaPattern.h"
#include "raw/demosaic/SamplePlane.h"

#include <cstdint>

/// One complete plane for each colour of a four-colour sensor, indexed from the top-left pixel of the mosaic.
using FourColorPlanes = std::vector<SamplePlane<std::uint16_t>>;

/// Separates a four-colour mosaic, whose samples lie in the first channel, and interpolates each colour linearly.
/// Gives no planes unless the tile is 16-bit RGB and the pattern has eight rows.
FourColorPlanes DemosaicFourColor(const OVImageBuffer& tile, const CfaPattern& pattern);
