#pragma once

#include "look/operations/SrgbTransforms.h"

#include <optional>

class MediaParams;

/// A coloured filter in front of the lens, combined with a warming or cooling one.
struct ColorFilterSettings {
    enum class Compensation {
        None,
        Brighten,  ///< Colour film: the lost brightness is made up.
        Monochrome ///< Black and white: the pixel moves, by the density, towards a target of like brightness.
    };

    std::array<float, 3> transmission{1, 1, 1};
    Compensation compensation = Compensation::None;
    float density = 0;

    /// Nothing when the panel is off or has neither density nor tint.
    static std::optional<ColorFilterSettings> From(const MediaParams& params, const SrgbTransforms& transforms);
};

/// Filters an RGB image.
void ApplyColorFilter(const ColorFilterSettings& settings, OVImageBuffer& image);
