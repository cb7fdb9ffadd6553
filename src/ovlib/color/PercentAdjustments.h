#pragma once

#include "ovlib/image/OVImageBuffer.h"

// Adjustments in place, of images whose first three channels are red, green and blue in 0..65535. A percentage of 100
// changes nothing. Each returns false, changing nothing, for any other depth or fewer channels.

/// Scales each pixel's distance from its grey, as far as its first channel to leave the range allows.
bool AdjustSaturationPercent(OVImageBuffer& image, int percent);

bool ApplyChannelGains(OVImageBuffer& image, float red, float green, float blue);

/// An S-curve that keeps black, white, the pivot and each pixel's hue. With `useWindow` it turns about the mean of the
/// 21 x 21 pixels around each; the first 11 and the last 10 rows and columns then stay, and an empty image is refused.
bool AdjustLocalContrastPercent(OVImageBuffer& image, int pivot, int percent, bool useWindow);

/// Sharpens against a blend of three box blurs between the two radii. The first `largeRadius` + 1 and the last
/// `largeRadius` rows and columns stay; an empty image is refused. Radii beyond 127 count as 127.
bool AdjustTonePercent(OVImageBuffer& image, int percent, int smallRadius, int largeRadius);
