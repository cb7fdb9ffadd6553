#pragma once

#include "ovlib/system/Progress.h"
#include "raw/demosaic/Demosaic.h"
#include "raw/develop/RawColorSettings.h"

// The steps of a develop that work on a whole image, on the calling thread.

/// Demosaics `work`, a part of the picture `bounds`, if the sensor is a Bayer or an X-Trans one, and says whether it
/// was. A method that fails leaves `work` holding the mosaic, which the colour step then takes by cells.
bool DemosaicThreeColours(const RawColorSettings& settings, OVImageBuffer& work, BayerDemosaicMethod bayerMethod,
                          const IntRect& bounds);

/// The part `bounds` of the sensor's grid in output colours, with its lens distortion corrected.
OVImageBuffer DevelopInPlace(const RawColorSettings& settings, const IntRect& bounds, const AbortTester& abort);

/// The whole grid in output colours, one pixel for every `factor` photosites each way, in 16 or 8 `bits`.
OVImageBuffer DevelopBins(const RawColorSettings& settings, int factor, int bits = 16);

/// The image, 16- or 8-bit, after the settings' lens correction, if they have one.
OVImageBuffer CorrectLens(const RawColorSettings& settings, const OVImageBuffer& image);
