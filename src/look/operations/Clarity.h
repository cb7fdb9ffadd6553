#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/operations/Spread.h"

#include <functional>
#include <optional>

struct ClaritySettings {
    float gain = 0;        ///< Of the local detail; negative softens.
    float radiusUnits = 0; ///< The smoothing radius in 1500ths of the mean side.
    float rangeSigma = 0;  ///< The step in brightness that counts as an edge.

    /// Nothing when the amount is 0.
    static std::optional<ClaritySettings> From(const MediaParams& params);
};

/// The radius in pixels for a picture of this size.
float ClaritySmoothingRadius(const ClaritySettings& settings, const IntRect& picture);

/// How far the smoothing of that radius carries a step in brightness, in pixels: beyond it, less than a thousandth
/// of a code.
int ClaritySmoothingReach(float radius);

/// Fills a float image with the colours of the picture, anywhere within the rectangle that is smoothed.
using ClarityColorLoader = std::function<void(OVImageBuffer& color)>;

/// The colours of a rectangle, as a view of the picture or loaded into `scratch`, which the caller keeps for the next.
using ClarityColors = std::function<OVImageBuffer(const IntRect& rect, OVImageBuffer& scratch)>;

/// The edge-aware smoothing of the brightness of the RGB colours that `load` gives over `rect`, in that layout, that
/// clarity works from: a plane of `rect` (empty for an empty one), in 16-bit codes of full scale 65535. The work is
/// shared out by `spread`, with the same result.
OVImageBuffer SmoothClarityBrightness(const ClaritySettings& settings, float radius, const IntRect& rect,
                                      const PixelOrganization& layout, const ClarityColorLoader& load,
                                      const AbortTester& abortTester, const Spread& spread = Spread());

/// The same for an RGB image as a picture of its own.
OVImageBuffer SmoothClarityBrightness(const ClaritySettings& settings, const OVImageBuffer& image,
                                      const AbortTester& abortTester, const Spread& spread = Spread());

/// Adds the local detail to the pixels of `image` that `smoothed` covers, from a view of that smoothing. Each pixel on
/// its own, so that the image may be done a patch at a time, while it is in the cache for other steps as well.
void AddClarityDetail(const ClaritySettings& settings, const OVImageBuffer& smoothed, OVImageBuffer& image);

/// Strengthens or softens local contrast of an RGB image as a picture of its own: the difference between its
/// brightness and an edge-aware smoothing of it (a recursive domain-transform filter). The work is shared out by
/// `spread`, with the same result.
void ApplyClarity(const ClaritySettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                  const Spread& spread = Spread());
