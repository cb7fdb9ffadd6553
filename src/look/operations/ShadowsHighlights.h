#pragma once

#include "look/operations/ImageStatistics.h"

#include <optional>

class MediaParams;

/// The lifting half of the Shadows slider and the recovering half of the Highlights slider.
struct ShadowsHighlightsCurve {
    static constexpr int kLevels = 256;
    std::array<float, kLevels> offsets{}; ///< What is added to a channel at each 8-bit level.

    /// Nothing unless shadows are lifted or highlights recovered.
    static std::optional<ShadowsHighlightsCurve> From(const MediaParams& params, const ImageStatistics& statistics);
};

/// Adds the offsets to an RGB image, easing them off near black and white and keeping every hue.
void RecoverShadowsHighlights(const ShadowsHighlightsCurve& curve, OVImageBuffer& image);
