#pragma once

#include "look/operations/SrgbTransforms.h"

#include <QString>

#include <optional>

class MediaParams;

/// A colour that tints the tones around a position.
struct ToningInk {
    std::array<float, 3> color{};
    float strength = 0;
    float position = 0; ///< 0 for black, 1 for white.
};

struct SplitToningSettings {
    std::array<ToningInk, 2> inks;
    SrgbTransforms transforms;

    /// Inks in sRGB, with their strengths scaled by `intensity`; without strength when the tone panel is off.
    static SplitToningSettings ForBlackAndWhite(const MediaParams& params, const SrgbTransforms& transforms,
                                                float intensity);

    /// Inks in the working space; nothing when the tone panel is off or neither has any strength.
    static std::optional<SplitToningSettings> ForColorFilm(const MediaParams& params, const SrgbTransforms& transforms);
};

/// Writes the colours of an RGB image from a grey one of the same rectangle, which is used up.
void ApplyBlackAndWhiteSplitToning(const SplitToningSettings& settings, OVImageBuffer& gray, OVImageBuffer& color);

/// Tints an RGB image and keeps the lightness of every pixel.
void ApplyColorFilmSplitToning(const SplitToningSettings& settings, OVImageBuffer& image);

/// Writes `length` 8-bit RGB pixels: a ramp from black to white, toned as black and white is. Positions and strengths
/// are percentages, inks colour texts.
void MakeBlackAndWhiteToningGradient(int position1, int position2, int strength1, int strength2, const QString& ink1,
                                     const QString& ink2, int length, unsigned char* out);

/// The same, toned as colour film is.
void MakeColorFilmToningGradient(int position1, int position2, int strength1, int strength2, const QString& ink1,
                                 const QString& ink2, int length, unsigned char* out);
