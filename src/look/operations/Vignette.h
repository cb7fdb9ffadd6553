#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/operations/NoiseField.h"

/// A superellipse laid out on the whole picture, so that tiles join without a seam.
struct VignetteShape {
    Vector2<float> centre;
    Vector2<float> scale; ///< From pixels to a distance that is 1 in the middle of the transition.
    float exponent = 2;   ///< 2 for an ellipse, up to 8 for nearly a rectangle.
    float feather = 1;    ///< Half the width of the transition.
};

struct VignetteSettings {
    VignetteShape shape;
    float amount = 0; ///< Positive darkens, negative lightens.
    float burn = 0;   ///< How much darkening also deepens the midtones.

    /// Displace the outline, in x and in y; null for a regular one.
    std::shared_ptr<const NoiseField> noiseX;
    std::shared_ptr<const NoiseField> noiseY;

    /// Nothing when the panel is off or the amount is 0.
    static std::optional<VignetteSettings> From(const RenderBlockContext& context);
};

/// Darkens or lightens a grey or RGB image towards the borders of the picture.
void ApplyVignette(const VignetteSettings& settings, OVImageBuffer& image);
