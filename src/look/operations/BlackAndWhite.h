#pragma once

#include "look/operations/SrgbTransforms.h"

#include <QString>

#include <optional>

class MediaParams;

/// The six-hue mixer that turns colour into grey.
struct BlackAndWhiteSettings {
    std::array<float, 6> absorption{}; ///< By how much red, yellow, green, cyan, blue and magenta darken the grey.
    float infraredContrast = 0;
    SrgbTransforms transforms;

    static BlackAndWhiteSettings From(const MediaParams& params, const SrgbTransforms& transforms);
};

/// The six numbers, -50 for black to 50 for white, of a converter text; nothing unless it has exactly six fields.
std::optional<std::array<double, 6>> ParseColorConverter(const QString& text);

/// Writes the grey image, in the working space's encoding and with the alpha of `color`. Both have one rectangle.
void ConvertToBlackAndWhite(const BlackAndWhiteSettings& settings, const OVImageBuffer& color, OVImageBuffer& gray);
