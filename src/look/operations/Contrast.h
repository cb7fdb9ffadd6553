#pragma once

#include "look/operations/ImageStatistics.h"

#include <optional>

class MediaParams;

/// Contrast, the deepening half of the Shadows slider and the boosting half of the Highlights slider.
struct ContrastSettings {
    float pivot = 0.5F;       ///< The tone that contrast turns about; follows the picture's brightness.
    float steepening = 0;     ///< Above 0 for more contrast.
    float flattening = 0;     ///< Above 0 for less.
    float blackShift = 0;     ///< How far black is pushed below 0.
    float highlightBoost = 0; ///< 0..1; less in colourful pictures.

    /// Nothing unless one of the three sliders or the exposure is set, for exposure relies on this step's clamping.
    static std::optional<ContrastSettings> From(const MediaParams& params, const ImageStatistics& statistics);
};

/// Works on an RGB image and keeps every hue.
void ApplyContrastAndRange(const ContrastSettings& settings, OVImageBuffer& image);
