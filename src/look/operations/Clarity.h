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

/// The edge-aware smoothing of an RGB image's brightness that clarity works from, a plane of the image's rectangle
/// (empty for an empty image). The work is shared out by `spread`, with the same result.
OVImageBuffer SmoothClarityBrightness(const ClaritySettings& settings, const OVImageBuffer& image,
                                      const AbortTester& abortTester, const Spread& spread = Spread());

/// Adds the local detail to the pixels of `image` that `smoothed` covers, from a view of that smoothing. Each pixel on
/// its own, so that the image may be done a patch at a time, while it is in the cache for other steps as well.
void AddClarityDetail(const ClaritySettings& settings, const OVImageBuffer& smoothed, OVImageBuffer& image);

/// Strengthens or softens local contrast: the difference between an RGB image's brightness and an edge-aware
/// smoothing of it (a recursive domain-transform filter). The work is shared out by `spread`, with the same result.
void ApplyClarity(const ClaritySettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                  const Spread& spread = Spread());
