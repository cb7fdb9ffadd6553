#pragma once

#include "look/operations/FilmStrips.h"

/// False-colour infrared film: infrared becomes red, and the records of the second and third strip green and blue.
struct InfraredSettings {
    float amount = 0; ///< 0..1.
    FilmStrip greenStrip;
    FilmStrip blueStrip;
    SrgbTransforms transforms;

    /// Nothing when the panel is off or the amount is not positive.
    static std::optional<InfraredSettings> From(const MediaParams& params, const SrgbTransforms& transforms);
};

/// Estimates the infrared light, mostly from red, of an RGB image that the look has not touched yet. The grey
/// `luminance` has the same rectangle and receives its alpha.
void MakeInfraredLuminance(const InfraredSettings& settings, const OVImageBuffer& source, OVImageBuffer& luminance);

/// Composes the film from the luminance and the RGB image as it now is.
void ApplyInfraredFilm(const InfraredSettings& settings, const OVImageBuffer& luminance, OVImageBuffer& image);
