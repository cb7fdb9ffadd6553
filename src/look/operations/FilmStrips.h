#pragma once

#include "look/operations/SrgbTransforms.h"

#include <optional>

class MediaParams;

/// A film that records the scene behind a colour filter, and the dye it is printed in.
struct FilmStrip {
    bool enabled = false;
    std::array<float, 6> absorption{}; ///< Of red, yellow, green, cyan, blue and magenta.
    std::array<float, 3> dye{};

    /// Strip 0, 1 or 2.
    static FilmStrip From(const MediaParams& params, int index);
};

struct FilmStripsSettings {
    std::array<FilmStrip, 3> strips;
    bool additive = true; ///< The strips add light, rather than stack dyes.
    SrgbTransforms transforms;

    /// Nothing when no strip is enabled.
    static std::optional<FilmStripsSettings> From(const MediaParams& params, const SrgbTransforms& transforms);
};

/// Rebuilds an RGB image from the strips' records of it.
void ApplyFilmStrips(const FilmStripsSettings& settings, OVImageBuffer& image);
