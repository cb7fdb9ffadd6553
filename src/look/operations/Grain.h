#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/operations/GrainNoise.h"

#include <optional>

struct GrainSettings {
    float shadows = 0; ///< The amounts in the three tone zones.
    float midtones = 0;
    float highlights = 0;
    float midtoneLevel = 0.5F; ///< The tones at which the upper two amounts apply in full.
    float highlightLevel = 1;
    float roughness = 0.5F;
    float colorVariation = 0;
    int hueSeed = 0; ///< For the hues that neutral pixels are given.
    std::shared_ptr<const GrainNoise> noise;

    /// Nothing when every amount is 0. `seedOffset` varies the pattern from one render to the next.
    static std::optional<GrainSettings> From(const RenderBlockContext& context, int seedOffset);
};

/// The size of the grain in rendered pixels. Grain finer than a pixel is drawn at one pixel, weakened to `amplitude`.
struct RenderedGrainSize {
    float size;
    float amplitude;
};

RenderedGrainSize GrainSize(const MediaParams& params, const IntRect& imageRect, double inverseMeanScale);

/// Varies the values of a grey image. The pattern lies on the whole picture, so that tiles join without a seam.
void ApplyBlackAndWhiteGrain(const GrainSettings& settings, OVImageBuffer& gray);

/// Varies the hue, saturation and value of an RGB image in the same way.
void ApplyColorFilmGrain(const GrainSettings& settings, OVImageBuffer& image);
