#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/operations/Spread.h"

#include <optional>

struct HalationSettings {
    float threshold = 0; ///< The value at which the glow sets in.
    double sigma = 0;
    float opacity = 0;

    /// Nothing when the infrared panel is off or the opacity is not positive.
    static std::optional<HalationSettings> From(const RenderBlockContext& context);
};

/// Screens a glow around the highlights of a premultiplied grey or RGB image. `scratch` has its layout and rectangle.
void ApplyHalation(const HalationSettings& settings, OVImageBuffer& image, OVImageBuffer& scratch,
                   const AbortTester& abortTester, const Spread& spread = Spread());
