#pragma once

#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/lensblur/regions/FocusRegionList.h"

class MediaParams;

/// The blur amount, 0..100, weakened by the output intensity.
int EffectiveBokehAmount(const MediaParams& params);

bool IsLensBlurActive(const MediaParams& params);

/// The aperture's controls, held to the ranges that can be rendered.
ApertureSettings ApertureSettingsFrom(const MediaParams& params);

/// The lens blur's parameters, in the units of one render.
struct LensBlurSettings {
    /// `image` is the whole picture at the scale of the render.
    static LensBlurSettings From(const MediaParams& params, const IntRect& image);

    /// How far, in pixels, the blur carries light.
    int Margin() const;

    FocusRegionList regions;
    ApertureSettings aperture;
    float radius = 0;       ///< Of the full blur, in pixels.
    float binsPerPixel = 1; ///< How many blur levels to a pixel of radius.
    float twist = 0;        ///< In radians.

    float highlightThreshold = 1; ///< In linear light.
    float highlightBoost = 1;     ///< 1 for none.

    bool invertSelection = false;
    float selectionEdgeSharpness = 0; ///< 0..1.
    float selectionSmoothing = 0;     ///< A sigma, in pixels.

    float grainAmplitude = 0; ///< In gamma-encoded values; 0 for none.
    float grainScale = 1;     ///< In pixels.
};
