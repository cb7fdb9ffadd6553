#pragma once

// The reach of the operations that read their neighbours, in pixels of the full-size image.

#include "ovlib/geometry/IntRect.h"

class MediaParams;

/// By how much a tile is grown, so that those operations see enough around it. The same at every scale.
int LookMargin(const MediaParams& params, const IntRect& imageRect);

/// Whether the margin is so wide beside the picture that tiles would mostly render each other's pixels: then the
/// picture is rendered as one tile. No factory look comes near it.
bool IsWideLookMargin(const MediaParams& params, const IntRect& imageRect);

/// The allowance for clarity; the radius that clarity really uses is `ClaritySmoothingRadius`.
float ClarityRadius(const MediaParams& params, const IntRect& imageRect);

/// The opacity of the soft-focus blur, 0..1. Push processing adds to it.
float FocusBlurAmount(const MediaParams& params);

/// 0 when there is no such blur.
float FocusBlurRadius(const MediaParams& params, const IntRect& imageRect);

float SharpenRadius(const MediaParams& params, const IntRect& imageRect);
float HalationRadius(const MediaParams& params, const IntRect& imageRect);
