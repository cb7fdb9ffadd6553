#pragma once

#include "look/operations/SrgbTransforms.h"

#include <optional>

class MediaParams;

/// Colour film's saturation by tone and by hue. Every amount is a fraction, 0 for no change.
struct HueSaturationSettings {
    struct Selective {
        float shadows = 0, midtones = 0, highlights = 0;
        float red = 0, orange = 0, yellow = 0, green = 0, cyan = 0, blue = 0, magenta = 0;

        bool operator==(const Selective&) const = default;
    };

    float master = 0;
    Selective selective;
    SrgbTransforms transforms;

    /// Nothing when the colour-filter panel is off.
    static std::optional<HueSaturationSettings> From(const MediaParams& params, const SrgbTransforms& transforms);
};

/// Judges each pixel of an RGB image in sRGB and scales its saturation in the working space.
void ApplyHueSaturation(const HueSaturationSettings& settings, OVImageBuffer& image);
