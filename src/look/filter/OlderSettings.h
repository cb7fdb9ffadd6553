#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "ovlib/color/ColorTransformWrapper.h"

/// Carries the values of the previous major version, which worked in sRGB, over to this one: the tone curves, the
/// vignette's amount and size, and the grain thresholds. Each is converted only when `set` holds it. The transform
/// takes float RGB from sRGB to ProPhoto RGB.
void ConvertOlderSetting(MediaParams& set, const ColorTransformWrapper& srgbToProPhoto);
