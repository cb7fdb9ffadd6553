#pragma once

#include "ovlib/image/OVImageBuffer.h"

/// The finishing touches that bring a develop close to a camera's own rendering, as percent offsets from neutral.
struct LookAdjustments {
    static constexpr int kNoSharpening = -1;

    int saturation = 0;
    int localContrast = 0; ///< Above 100: that percentage, taken against the local mean.
    int tone = 0;          ///< Sharpening; 0 stands for the default of 20, a negative value for none.
    int warmth = 0;
    int tint = 0;

    bool operator==(const LookAdjustments&) const = default;

    /// How many pixels of real neighbours an area needs to come out as it would in the whole image.
    int Margin() const;
};

/// Adjusts a 16-bit RGB image in place.
void ApplyLookAdjustments(OVImageBuffer& image, const LookAdjustments& look);
