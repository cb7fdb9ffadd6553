#pragma once

#include "ovlib/image/OVImageBuffer.h"

/// Changes the chroma of an RGB image in L*a*b*, keeping lightness and hue; `amount` runs -1..1. A positive amount
/// spares saturated colours, nearly neutral ones and skin.
void ApplyVibrance(float amount, OVImageBuffer& image);

/// Scales every pixel's distance from grey by `1 + amount`, as far as its channels stay inside 0..1.
void ApplyBasicSaturation(float amount, OVImageBuffer& image);
