#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/operations/Spread.h"

#include <optional>

struct ClaritySettings {
    float gain = 0;        ///< Of the local detail; negative softens.
    float radiusUnits = 0; ///< The smoothing radius in 1500ths of the mean side.
    float rangeSigma = 0;  ///< The step in brightness that counts as an edge.

    /// Nothing when the amount is 0.
    static std::optional<ClaritySettings> From(const MediaParams& params);
};

/// The radius in pixels. It follows the buffer that is worked on (the tile with its margin), not the whole picture.
float ClaritySmoothingRadius(const ClaritySettings& settings, const IntRect& buffer);

/// Strengthens or softens local contrast: the difference between an RGB image's brightness and an edge-aware
/// smoothing of it (a recursive domain-transform filter). The work is shared out by `spread`, with the same result.
void ApplyClarity(const ClaritySettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                  const Spread& spread = Spread());
