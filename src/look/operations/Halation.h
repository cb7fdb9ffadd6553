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

/// The glow alone, in `glow`, which has the image's layout and rectangle: for a step that screens it on later, as it
/// comes to each band of rows, instead of in a pass of its own.
void MakeHalationGlow(const HalationSettings& settings, const OVImageBuffer& image, OVImageBuffer& glow,
                      const AbortTester& abortTester, const Spread& spread = Spread());

/// Screens the part of the glow that a view `glow` of it holds onto the same pixels of `image`.
void ScreenHalationGlow(const HalationSettings& settings, const OVImageBuffer& glow, OVImageBuffer& image,
                        const AbortTester& abortTester);
